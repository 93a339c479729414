/*
 * Keeps the list of open cookbooks, finds them by path, title or pointer, and ties their lifetime
 * to their entries. Opening or creating a cookbook registers it, and closing one takes it out of
 * the list before destroying it. Besides the list there are two kinds of shared state, the last
 * cookbook per kind and one temporary cookbook used for fetching recipes, and both must be cleared
 * when their cookbook goes. The installed window side, when there is one, takes over opening
 * cookbooks and fetching recipes.
 */
#include "registry.h"

#include <memory>
#include <system_error>

#include "base/compare.h"
#include "engine/cookbook.h"
#include "engine/recipe.h"

namespace kb::engine {
namespace {

DocumentWindows* installedWindows = nullptr;

// weakly_canonical also accepts a path whose last parts do not exist yet. If it fails, the
// absolute path with its dots resolved by text alone serves as the key.
std::filesystem::path CanonicalKey(const std::string& fileName) {
  std::error_code error;
  std::filesystem::path key = std::filesystem::weakly_canonical(std::filesystem::path(fileName), error);
  if (error) key = std::filesystem::absolute(std::filesystem::path(fileName), error).lexically_normal();
  return key;
}

// Guards the index into lastOfKind_, whose 9 slots match kinds 0 to 8.
bool ValidKind(int kind) { return kind >= 0 && kind <= kAnyDocument; }

// Without the window side: the recipe straight from the cookbook file.
bool LoadFromFile(TCookbook& cookbook, std::string_view title, Recipe*& record) {
  int number = 0;
  int position = -1;
  if (!cookbook.FindRecipe(title, -1, number, position)) return false;
  // The unique_ptr frees the record when loading fails, and `record` is then left as it was. On
  // success the caller owns it.
  auto loaded = std::make_unique<Recipe>(EmptyRecipe());
  if (cookbook.LoadRecipe(*loaded, number, position, false) != kRecipeOk) return false;
  record = loaded.release();
  return true;
}

}  // namespace

DocumentWindows* InstalledDocumentWindows() { return installedWindows; }

// Hands back the former window side, so a caller can put it back later. Ownership does not pass to
// the registry.
DocumentWindows* InstallDocumentWindows(DocumentWindows* windows) {
  DocumentWindows* previous = installedWindows;
  installedWindows = windows;
  return previous;
}

// Frees the entries only; a cookbook itself is destroyed through CloseDocument.
TMultFileControl::~TMultFileControl() {
  for (int i = 0; i < documents_.Count(); ++i) delete EntryAt(i);
  documents_.Clear();
}

// Gives null for an index out of range, which lets SaveCookbookAs pass on the -1 of an
// unregistered cookbook.
DocumentEntry* TMultFileControl::EntryAt(int index) const {
  if (index < 0 || index >= documents_.Count()) return nullptr;
  return documents_.GetAs<DocumentEntry>(index);
}

// `kind` and `object` keep their values when no entry matches. A match can still give a null
// object, because only cookbook entries carry one.
bool TMultFileControl::FindOpenDocument(const std::string& fileName, int& kind, TCookbook*& object) const {
  const std::filesystem::path key = CanonicalKey(fileName);
  for (int i = 0; i < documents_.Count(); ++i) {
    const DocumentEntry* entry = EntryAt(i);
    if (entry->key == key) {
      kind = entry->kind;
      object = entry->object;
      return true;
    }
  }
  return false;
}

TCookbook* TMultFileControl::OpenCookbook(const std::string& fileName, int& state, bool showMessages) {
  auto cookbook = std::make_unique<TCookbook>();
  state = cookbook->Open(fileName, showMessages);
  if (state != 0) return nullptr;
  AddDocument(kCookbookDocument, fileName, cookbook.get());
  return cookbook.release();
}

TCookbook* TMultFileControl::NewCookbook(const std::string& fileName, std::string_view title, int& status) {
  auto cookbook = std::make_unique<TCookbook>();
  status = cookbook->CreateFile(fileName, title);
  if (status != 0) return nullptr;
  AddDocument(kCookbookDocument, fileName, cookbook.get());
  return cookbook.release();
}

// The lookup compares pointers without following them, so an unregistered pointer is never
// dereferenced. The entry and the temporary reference go before the delete, so neither is left
// pointing at a destroyed cookbook.
void TMultFileControl::CloseDocument(TCookbook* object) {
  if (object == nullptr || IndexOfDocument(object) < 0) return;
  RemoveDocument(object);
  if (temporary_ == object) {
    temporary_ = nullptr;
    ownsTemporary_ = false;
  }
  delete object;
}

bool TMultFileControl::SaveCookbookAs(TCookbook* object, const std::string& newFileName, std::string_view newTitle) {
  if (object == nullptr || !object->SaveAs(newFileName, newTitle)) return false;
  if (DocumentEntry* entry = EntryAt(IndexOfDocument(object))) {
    entry->fileName = object->FileName();
    entry->title = object->Title();
    // The key must follow the new name, or FindOpenDocument would go on matching the old path.
    entry->key = CanonicalKey(entry->fileName);
  }
  return true;
}

// The newly registered cookbook also becomes the last one of its kind. For other kinds the object
// is dropped, and their slot is set to null.
void TMultFileControl::AddDocument(int kind, const std::string& fileName, TCookbook* object) {
  auto entry = std::make_unique<DocumentEntry>();
  entry->kind = static_cast<uint8_t>(kind);
  entry->fileName = CutTo(fileName, 255);
  entry->key = CanonicalKey(entry->fileName);
  if (kind == kCookbookDocument && object != nullptr) {
    entry->object = object;
    entry->title = CutTo(object->Title(), 255);
  }
  documents_.Add(entry.release());
  if (ValidKind(kind)) lastOfKind_[static_cast<size_t>(kind)] = kind == kCookbookDocument ? object : nullptr;
}

void TMultFileControl::RemoveDocument(TCookbook* object) {
  const int index = IndexOfDocument(object);
  if (index < 0) return;
  // The entry is freed while the list still holds its pointer; after Delete the index would mean
  // another entry or none.
  delete EntryAt(index);
  documents_.Delete(index);
  for (TCookbook*& last : lastOfKind_)
    if (last == object) last = nullptr;
}

int TMultFileControl::IndexOfDocument(const TCookbook* object) const {
  // Entries of other kinds hold a null object, so without this test a null argument would match
  // one of them.
  if (object == nullptr) return -1;
  for (int i = 0; i < documents_.Count(); ++i)
    if (EntryAt(i)->object == object) return i;
  return -1;
}

std::string TMultFileControl::DocumentFileName(int index) const {
  const DocumentEntry* entry = EntryAt(index);
  return entry ? entry->fileName : std::string();
}

int TMultFileControl::DocumentKind(int index) const {
  const DocumentEntry* entry = EntryAt(index);
  return entry ? entry->kind : 0;
}

std::string TMultFileControl::DocumentTitle(int index) const {
  const DocumentEntry* entry = EntryAt(index);
  return entry ? entry->title : std::string();
}

TCookbook* TMultFileControl::DocumentObject(int index) const {
  const DocumentEntry* entry = EntryAt(index);
  return entry ? entry->object : nullptr;
}

TCookbook* TMultFileControl::FindDocumentByTitle(int kind, std::string_view title) const {
  for (int i = 0; i < documents_.Count(); ++i) {
    const DocumentEntry* entry = EntryAt(i);
    if (entry->kind == kind && SameText(entry->title, title)) return entry->object;
  }
  return nullptr;
}

int TMultFileControl::CountDocumentsOfKind(int kind) const {
  int count = 0;
  for (int i = 0; i < documents_.Count(); ++i) {
    const int entryKind = EntryAt(i)->kind;
    if (entryKind == kind || (kind == kAnyDocument && entryKind != 0)) ++count;
  }
  return count;
}

// `slot` refers into lastOfKind_, so for the cookbook kind the active window's cookbook written
// below shows through it at once. A cookbook found by the last fallback is remembered in the slot
// as well.
TCookbook* TMultFileControl::ActiveDocument(int kind) {
  if (!ValidKind(kind)) return nullptr;
  TCookbook*& slot = lastOfKind_[static_cast<size_t>(kind)];
  if (!HasDocumentKind(kind)) {
    slot = nullptr;
  } else if (installedWindows != nullptr) {
    if (TCookbook* active = installedWindows->ActiveWindowCookbook()) lastOfKind_[kCookbookDocument] = active;
  }
  if (slot == nullptr) slot = AnyWindowCookbook();
  return slot;
}

TCookbook* TMultFileControl::AnyWindowCookbook() {
  return installedWindows != nullptr ? installedWindows->LastCookbookWindowCookbook() : nullptr;
}

int TMultFileControl::LoadRecipeFromFile(std::string_view recipeTitle, std::string_view cookbookTitle,
                                         const std::string& cookbookFile, Recipe*& record, bool& fromWindow,
                                         TCookbook*& cookbook) {
  record = nullptr;
  fromWindow = false;
  cookbook = temporary_;
  int kind = 0;
  TCookbook* registered = nullptr;
  if (FindOpenDocument(cookbookFile, kind, registered) && registered != nullptr) {
    // When the file is already the temporary cookbook, nothing changes and its ownership flag
    // stays. Any other registered cookbook is only borrowed, so the flag is false and a later
    // fetch will not close it.
    if (registered != temporary_) {
      CloseTemporaryCookbook();
      temporary_ = registered;
      ownsTemporary_ = false;
    }
  } else {
    // The former temporary cookbook is closed before the next one is opened, which keeps at most
    // one open for fetching.
    CloseTemporaryCookbook();
    if (installedWindows != nullptr) {
      temporary_ = installedWindows->LocateAndOpenCookbook(cookbookTitle, cookbookFile, false, true);
    } else {
      int state = 0;
      temporary_ = OpenCookbook(cookbookFile, state, true);
    }
    ownsTemporary_ = temporary_ != nullptr;
  }
  // Set again because the value taken at the start may point to a cookbook closed since.
  cookbook = temporary_;
  if (cookbook == nullptr) return kRecipeNotFound;
  const bool found = installedWindows != nullptr
                         ? installedWindows->GetRecipeByTitle(*cookbook, recipeTitle, record, fromWindow)
                         : LoadFromFile(*cookbook, recipeTitle, record);
  return found ? kRecipeOk : kRecipeNotFound;
}

// Only forgets the cookbook; it stays open and registered.
void TMultFileControl::ClearTemporaryCookbook() {
  temporary_ = nullptr;
  ownsTemporary_ = false;
}

void TMultFileControl::CloseTemporaryCookbook() {
  // Both values are copied first because clearing resets them. CloseDocument accepts the null of
  // an empty slot.
  TCookbook* temporary = temporary_;
  const bool owned = ownsTemporary_;
  ClearTemporaryCookbook();
  if (owned) CloseDocument(temporary);
}

TMultFileControl& Documents() {
  static TMultFileControl registry;
  return registry;
}

}  // namespace kb::engine
