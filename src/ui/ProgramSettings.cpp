/*
 * Copies window geometry, file names and graph options between the program's windows and the
 * user's QSettings. Restoring and saving walk the same window list and the same table of file
 * keys, so an entry added there works both ways. The graph options are listed by hand in each
 * function, and their keys must agree. File names and graph options that were not stored keep the
 * values the windows already hold.
 */
#include "ui/ProgramSettings.h"

#include <QSettings>

#include "ui/FileNames.h"
#include "ui/GraphWin.h"
#include "ui/ResultsWindow.h"
#include "ui/StartUp.h"
#include "ui/WindowPlacement.h"
#include "ui/prezanth.h"

namespace zanth::ui {

namespace {

QSettings UserSettings() {
  // QSettings cannot be copied; returning the temporary directly constructs it in the caller's
  // variable.
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, "zanth", "zanth");
}

// The windows by their keys; a window never shown has no place worth keeping.
struct KeptWindow {
  const char* key;
  QWidget* window;
};

std::vector<KeptWindow> KeptWindows(const ProgramWindows& windows) {
  // The callers dereference these pointers unchecked, so all three windows must exist before
  // settings are restored or saved.
  return {{"MainWindow/geometry", windows.MainForm.get()},
          {"GraphWindow/geometry", windows.Graph.get()},
          {"ResultsWindow/geometry", windows.Results.get()}};
}

// Each name of a selection by its key, in the order of the selection.
const char* const FileKeys[] = {"Files/projectile",
                                "Files/target",
                                "Files/model",
                                "Files/run",
                                "Files/impact",
                                "Files/initial_conditions",
                                "Files/dynamical_variables"};

// The order must match FileKeys, since one k from 0 to 6 indexes both. The pointer leads into
// `files` and is valid as long as that object is.
std::string* FileField(SimulationFiles& files, int k) {
  std::string* fields[] = {&files.ProjectileFile,
                           &files.TargetFile,
                           &files.ModelFile,
                           &files.RunFile,
                           &files.ImpactFile,
                           &files.InitialConditionsFile,
                           &files.DynamicalVariablesFile};
  return fields[k];
}

}  // namespace

void RestoreSettings(ProgramWindows& windows) {
  QSettings settings = UserSettings();
  for (const KeptWindow& kept : KeptWindows(windows))
    RestoreOuterGeometry(*kept.window, settings.value(kept.key).toByteArray());

  SimulationFiles files = windows.MainForm->Selection();
  bool anyName = false;
  for (int k = 0; k < 7; ++k) {
    if (!settings.contains(FileKeys[k])) continue;
    *FileField(files, k) = CutFileName(settings.value(FileKeys[k]).toString().toStdString());
    anyName = true;
  }
  // With no stored name at all, the main window's selection is not touched.
  if (anyName) windows.MainForm->RestoreSelection(files);

  if (settings.childGroups().contains("Graph")) {
    GraphOptions options = windows.Graph->Options();
    settings.beginGroup("Graph");
    // Reads a number as double and casts it to the field's own type. A missing key or text that is
    // no number leaves ok false and the option as it was.
    const auto number = [&](const char* key, auto& value) {
      bool ok = false;
      const double read = settings.value(key).toDouble(&ok);
      if (ok) value = static_cast<std::remove_reference_t<decltype(value)>>(read);
    };
    number("projection", options.Projection);
    number("scale", options.Scale);
    number("circle_radius", options.CircleRadius);
    number("offset_x", options.OffsetX);
    number("offset_y", options.OffsetY);
    // The current option is the fallback, so a missing key changes nothing.
    options.UseCircles = settings.value("circles", options.UseCircles).toBool();
    options.UseIcons = settings.value("icons", options.UseIcons).toBool();
    options.RefreshEachStep = settings.value("refresh_each_step", options.RefreshEachStep).toBool();
    options.DrawSmall = settings.value("draw_small", options.DrawSmall).toBool();
    options.HighlightFront = settings.value("highlight", options.HighlightFront).toBool();
    settings.endGroup();
    windows.Graph->SetOptions(options);
  }
}

void SaveSettings(const ProgramWindows& windows) {
  QSettings settings = UserSettings();
  for (const KeptWindow& kept : KeptWindows(windows)) {
    // A window without a native handle is skipped, which leaves the geometry stored by an earlier
    // run in place.
    if (kept.window->windowHandle() != nullptr)
      settings.setValue(kept.key, kept.window->saveGeometry());
  }
  SimulationFiles files = windows.MainForm->Selection();
  for (int k = 0; k < 7; ++k)
    settings.setValue(FileKeys[k], QString::fromStdString(*FileField(files, k)));
  const GraphOptions options = windows.Graph->Options();
  settings.beginGroup("Graph");
  settings.setValue("projection", options.Projection);
  settings.setValue("scale", static_cast<double>(options.Scale));
  settings.setValue("circle_radius", options.CircleRadius);
  settings.setValue("offset_x", options.OffsetX);
  settings.setValue("offset_y", options.OffsetY);
  settings.setValue("circles", options.UseCircles);
  settings.setValue("icons", options.UseIcons);
  settings.setValue("refresh_each_step", options.RefreshEachStep);
  settings.setValue("draw_small", options.DrawSmall);
  settings.setValue("highlight", options.HighlightFront);
  settings.endGroup();
}

}  // namespace zanth::ui
