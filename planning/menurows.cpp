/*
 * Creates and owns the line-item objects that grid rows merely point at. The set holds a pointer
 * once however often it is kept, so the destructor deletes it once.
 */
#include "planning/menurows.h"

#include "controls/egrid.h"

namespace kb::planning {

TRowObjects::~TRowObjects() {
  for (engine::TLineItemInfo* item : objects_) delete item;
}

engine::TLineItemInfo* TRowObjects::Keep(engine::TLineItemInfo* item) {
  if (item != nullptr) objects_.insert(item);
  return item;
}

engine::TLineItemInfo* TRowObjects::ObjectOf(controls::TCustomEditGrid& grid, int row) {
  auto* item = static_cast<engine::TLineItemInfo*>(grid.Objects(0, row));
  // Storing the new object in the row makes later calls return the same one.
  if (item == nullptr) {
    item = Keep(new engine::TLineItemInfo());
    grid.SetObjects(0, row, item);
  }
  return item;
}

}  // namespace kb::planning
