/*
 * Brings the program's modules up in a fixed sequence, ends the process when a start cannot go on,
 * and passes measure names, preparation methods and settings between the engine and its callers.
 * The one piece of state kept here is a replaceable hook, which the fatal stop runs after its
 * error box and before the exit.
 */
#include "startup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "base/guards.h"
#include "base/lists.h"
#include "engine/dataengine.h"
#include "engine/inifile.h"
#include "engine/measures.h"
#include "engine/registry.h"
#include "engine/settings.h"
#include "frontends/gallery.h"
#include "planning/mealplanfile.h"
#include "planning/menufile.h"
#include "planning/shopfile.h"
#include "platform/messagesink.h"
#include "planning/unknowns.h"
#include "printing/pagerecords.h"
#include "printing/template.h"

namespace kb::shell {
namespace {

constexpr char kPreparationSection[] = "Common Preparation Methods";
constexpr int64_t kBytesPerPreparationMethod = 40;

std::function<void()> gFatalStopEnd;

}  // namespace

void InitUnits() {
  printing::CreatePageCache();
  printing::InitTemplates();
  engine::Documents();
  engine::InitDataEngine();
  frontends::LoadGalleryLists();
  planning::RegisterShoppingListCheck();
  planning::RegisterMenuCheck();
  planning::RegisterMealPlanCheck();
  planning::LoadMenuLists();
  InitSharedHeap();
  planning::InstallUnknownIngredientsCheck();
}

void FatalStop(std::string_view text) {
  platform::Messages().ShowDialog(platform::DialogType::Error, text, platform::mbAbort);
  // An unset hook is skipped, because calling an empty std::function throws; a hook that returns
  // falls through to the exit.
  if (gFatalStopEnd) gFatalStopEnd();
  // _Exit runs no destructors or atexit handlers and need not flush streams, so buffered output is
  // flushed first.
  std::fflush(nullptr);
  std::_Exit(EXIT_FAILURE);
}

std::function<void()> SetFatalStopEnd(std::function<void()> end) { return std::exchange(gFatalStopEnd, std::move(end)); }

void BuildMeasureNames(THStrings& names) {
  const engine::SettingsRecord& settings = engine::Settings();
  const auto& table = engine::MeasureTable();
  for (int index = 1; index <= engine::kMeasureCount; ++index) {
    const engine::MeasureRecord& measure = table[static_cast<size_t>(index)];
    // The systems field is a bit mask: a measure with mask 3 is listed under setting 1 or 2, one
    // with mask 2 is skipped under setting 1.
    if ((measure.systems & settings.measurementSystem) == 0) continue;
    if (settings.useAbbrev)
      names.Add(std::string(measure.abbreviation) + "=" + measure.fullName);
    else
      names.Add(measure.fullName);
  }
}

bool WritePreparationMethods() {
  THEStringList& methods = engine::PreparationMethodList();
  engine::IniSectionWriter file;
  // The size asked for grows with the list: 10 methods ask for 400 bytes.
  if (!engine::RewriteIniSection(kPreparationSection, file, kBytesPerPreparationMethod * methods.Count()))
    return false;
  for (int i = 0; i < methods.Count(); ++i) file.WriteLine(methods.Get(i));
  return file.Close();
}

bool SaveSettingsRecord() { return engine::WriteSettings(); }

}  // namespace kb::shell
