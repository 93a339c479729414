/*
 * Copies one line item into another and keeps the two process-wide scratch lists, which whichever
 * list function runs first creates and later calls hand out again with their contents as they
 * were.
 */
#include "lineitem.h"

#include <memory>

namespace kb::engine {

void TLineItemInfo::Assign(const TLineItemInfo& other) {
  SetText(other.text_);
  kind_ = other.kind_;
  amount_ = other.amount_;
  SetUnit(other.unit_);
  perServing_ = other.perServing_;
}

namespace {

std::unique_ptr<THStringList> titles;
std::unique_ptr<THStringList> files;

}  // namespace

void CreateLineItemLists() {
  if (!titles) titles = std::make_unique<THStringList>();
  if (!files) files = std::make_unique<THStringList>();
}

THStringList& LineItemTitles() {
  CreateLineItemLists();
  return *titles;
}

THStringList& LineItemFiles() {
  CreateLineItemLists();
  return *files;
}

}  // namespace kb::engine
