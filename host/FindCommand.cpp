// `quillbox find`: shows the plug-in's tool window, types the options into its controls, clicks
// Find and reports what happened. Entry point: RunFind. Covered by
// tests/host/FindEndToEndTest.cpp.
#include "FindCommand.h"

#include "HostError.h"
#include "HostSession.h"
#include "PhraseFile.h"
#include "PluginLibrary.h"
#include "SessionBinding.h"

#include "plugins/Unit1ControlNames.h"

#include "toolkit/Automation.h"

#include <optional>

namespace quillbox {

namespace {

// The tool window from plgShow until plgWinFree, which the host owes the plug-in before
// unloading it.
class TToolWindow {
public:
  explicit TToolWindow(const TPluginLibrary& plugin) : plugin(plugin), handle(plugin.Show()) {
    if (handle == 0) {
      plugin.WinFree();
      throw EHostError("the plug-in showed no window (plgShow returned 0)");
    }
  }
  ~TToolWindow() { plugin.WinFree(); }
  TToolWindow(const TToolWindow&) = delete;
  TToolWindow& operator=(const TToolWindow&) = delete;

  uint32_t Handle() const { return handle; }

private:
  const TPluginLibrary& plugin;
  uint32_t handle;
};

TWindowPlace PlaceOf(uint32_t window) {
  const automation::TWindowBounds bounds = automation::WindowBounds(window);
  return {bounds.Left, bounds.Top, bounds.Width, bounds.Height};
}

// The handle that plgShow returned is the window the plug-in attached to the main window and
// the one plgGetWinHandle names; anything else means host and plug-in disagree on the window.
void CheckWindowHandles(uint32_t shown, const THostSession& session, const TPluginLibrary& plugin) {
  const uint32_t attached = session.ParentWindow();
  const uint32_t named = plugin.GetWinHandle();
  if (attached != shown || named != shown) {
    throw EHostError("the plug-in showed window " + std::to_string(shown) + " but attached " +
                     std::to_string(attached) + " and names " + std::to_string(named));
  }
}

} // namespace

int ExitStatusOf(const THostSession& session) {
  if (session.AnyErrorBoxShown() || session.AnyRefusalShown()) {
    return kExitFailure;
  }
  return session.HitsReported() > 0 ? kExitHits : kExitNoHits;
}

// Fills the fields first and ticks the boxes after, as a person would: ticking "All Open Files"
// disables the folder fields.
void FillForm(uint32_t window, const TFindOptions& options,
              const std::optional<std::string>& phrase) {
  if (phrase) {
    automation::SetControlText(window, form1::edSearch, *phrase);
  }
  if (options.Folder) {
    automation::SetControlText(window, form1::edFolder, *options.Folder);
  }
  if (options.FileType) {
    automation::SetControlText(window, form1::edFileType, *options.FileType);
  }
  const auto tick = [window](const char* box, bool wanted) {
    if (wanted) {
      automation::SetControlChecked(window, box, true);
    }
  };
  tick(form1::cbAllOpenFiles, options.AllOpenFiles);
  tick(form1::cbRegex, options.Regex);
  tick(form1::cbCaseSensitive, options.CaseSensitive);
}

TIdleState IdleStateOf(uint32_t window) {
  return {automation::ControlCaption(window, form1::Form1),
          automation::ControlCaption(window, form1::bFind),
          automation::ControlEnabled(window, form1::bFind),
          automation::ControlCaption(window, form1::lblWarning)};
}

int RunFind(const TFindOptions& options, THostView& view) {
  const std::optional<std::string> phrase = PhraseOf(options);
  const TPluginLibrary plugin(options.PluginPath ? *options.PluginPath : DefaultPluginPath());
  // The transcript holds every text whole.
  const int32_t lineWidth = options.Trace ? 0 : options.LineWidth;
  THostSession session({options.MainWindow, options.OpenEditors, options.Modified, lineWidth},
                       view);
  const TSessionBinding binding(session);

  plugin.SetId(kPluginId);
  const TToolWindow window(plugin);
  session.RaiseKeptFailure();
  CheckWindowHandles(window.Handle(), session, plugin);
  view.WindowShown(PlaceOf(window.Handle()));

  FillForm(window.Handle(), options, phrase);
  automation::Click(window.Handle(), form1::bFind);
  session.RaiseKeptFailure();
  view.FindReturned(IdleStateOf(window.Handle()));
  return ExitStatusOf(session);
}

} // namespace quillbox
