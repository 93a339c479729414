#pragma once
// TMultFileControl: the one process-wide registry of open cookbooks. Every part of the program
// asks it whether a cookbook file is open already (so that a file is opened once and its
// TCookbook shared), which cookbook a command acts on, and which cookbooks are open. It also
// fetches recipes by title from cookbook files, opening a cookbook for the time being when needed.
//
// File names are compared as canonical paths with their case kept, so two spellings of one path
// find the same entry and two files whose names differ in case stay apart.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/lists.h"

namespace kb::engine {

class TCookbook;
struct Recipe;

// Document kinds (shared with the file kinds): 1 menu, 2 meal plan, 3 cookbook, 4 shopping list;
// kAnyDocument counts every kind.
inline constexpr int kCookbookDocument = 3;
inline constexpr int kAnyDocument = 8;

// What the registry needs of the window side; the shell installs one. Without it the registry
// opens cookbooks itself and reads recipes from their files.
class DocumentWindows {
 public:
  virtual ~DocumentWindows() = default;
  // The cookbook of the active document window when that is a cookbook or a recipe window.
  virtual TCookbook* ActiveWindowCookbook() = 0;
  // The cookbook of the last cookbook window in the window list.
  virtual TCookbook* LastCookbookWindowCookbook() = 0;
  // The one road by which a cookbook is opened (it also finds a moved cookbook by its title);
  // the cookbook it gives is registered here.
  virtual TCookbook* LocateAndOpenCookbook(std::string_view title, const std::string& fileName, bool withWindow,
                                           bool showMessages) = 0;
  // Fetches a recipe by title, with an open recipe window's current edits. `record` belongs to
  // the caller unless `fromWindow`.
  virtual bool GetRecipeByTitle(TCookbook& cookbook, std::string_view title, Recipe*& record, bool& fromWindow) = 0;
};

DocumentWindows* InstalledDocumentWindows();
DocumentWindows* InstallDocumentWindows(DocumentWindows* windows);

struct DocumentEntry {
  uint8_t kind = 0;
  std::string fileName;  // as registered
  std::string title;     // a cookbook's header title
  TCookbook* object = nullptr;
  std::filesystem::path key;  // the canonical path the entry is found by
};

class TMultFileControl {
 public:
  TMultFileControl() = default;
  virtual ~TMultFileControl();
  TMultFileControl(const TMultFileControl&) = delete;
  TMultFileControl& operator=(const TMultFileControl&) = delete;

  bool FindOpenDocument(const std::string& fileName, int& kind, TCookbook*& object) const;
  // Opens and registers a cookbook; nullptr (with the open state) when it cannot be opened.
  TCookbook* OpenCookbook(const std::string& fileName, int& state, bool showMessages);
  // Creates, opens and registers a new cookbook; nullptr (with the status) on failure.
  TCookbook* NewCookbook(const std::string& fileName, std::string_view title, int& status);
  // Unregisters and destroys a registered cookbook; anything else is left alone.
  void CloseDocument(TCookbook* object);
  // Saves the cookbook under a new name and title; its entry follows it. False when nothing
  // was copied.
  bool SaveCookbookAs(TCookbook* object, const std::string& newFileName, std::string_view newTitle);

  void AddDocument(int kind, const std::string& fileName, TCookbook* object);
  void RemoveDocument(TCookbook* object);
  int IndexOfDocument(const TCookbook* object) const;
  int DocumentCount() const { return documents_.Count(); }
  std::string DocumentFileName(int index) const;
  int DocumentKind(int index) const;
  std::string DocumentTitle(int index) const;
  TCookbook* DocumentObject(int index) const;
  TCookbook* FindDocumentByTitle(int kind, std::string_view title) const;
  int CountDocumentsOfKind(int kind) const;
  bool HasDocumentKind(int kind) const { return CountDocumentsOfKind(kind) > 0; }

  // The cookbook a command acts on: the active window's, else the last one used, else any open.
  TCookbook* ActiveDocument(int kind);
  TCookbook* AnyWindowCookbook();

  // Fetches a recipe by title from a cookbook file (0 fetched, 1 not found or no cookbook).
  // At most one cookbook opened for fetching stays open; `cookbook` is the one used.
  int LoadRecipeFromFile(std::string_view recipeTitle, std::string_view cookbookTitle, const std::string& cookbookFile,
                         Recipe*& record, bool& fromWindow, TCookbook*& cookbook);
  void ClearTemporaryCookbook();
  void CloseTemporaryCookbook();

 private:
  DocumentEntry* EntryAt(int index) const;

  THList documents_;  // DocumentEntry*, owned, in registration order
  std::array<TCookbook*, 9> lastOfKind_{};
  TCookbook* temporary_ = nullptr;
  bool ownsTemporary_ = false;
};

// The process-wide registry, made on first use.
TMultFileControl& Documents();

}  // namespace kb::engine
