#pragma once
// The line-item objects the rows of a dish grid point at (a menu's, the day planner's): the
// window keeps them here and they go with it, after its grid.
#include <set>

#include "engine/lineitem.h"

namespace kb::controls {
class TCustomEditGrid;
}  // namespace kb::controls

namespace kb::planning {

class TRowObjects {
 public:
  TRowObjects() = default;
  TRowObjects(const TRowObjects&) = delete;
  TRowObjects& operator=(const TRowObjects&) = delete;
  ~TRowObjects();

  // Takes `item` (nullptr is ignored) and gives it back.
  engine::TLineItemInfo* Keep(engine::TLineItemInfo* item);
  // The object of `row` (column 0), given a new one when the row has none.
  engine::TLineItemInfo* ObjectOf(controls::TCustomEditGrid& grid, int row);

 private:
  std::set<engine::TLineItemInfo*> objects_;
};

}  // namespace kb::planning
