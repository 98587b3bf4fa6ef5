// Every parameter that has a control on a device's panel, set from the host with its control
// following, and changed from that control with the X server's own pointer. Which parameters
// have a control comes from the patch: a parameter node that a panel control's cords reach.
// Which control shows and changes it is found on the panel: of the controls whose cords reach
// it, those whose picture follows a change from the host are tried first, with drags from their
// middle and edge and then clicks over them, until a gesture brackets an edit that moves it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "framework/host/editor_panel.h"
#include "framework/jsui/jsui_control.h"
#include "framework/script/script_heap.h"
#include "platform/graphics/editor_view.h"
#include "tests/family/family.h"
#include "tests/family/panels.h"
#include "tests/platform/graphics/real_pointer.h"
#include "tests/platform/graphics/test_display.h"

// Last: Xlib's macros would clash with the names of the headers above.
#include <X11/Xlib.h>

namespace qm::family {
namespace {

using namespace vst3;
using Clock = std::chrono::steady_clock;

// The pointer is the X server's: another test moving it on a shared screen would spoil the
// gestures, so this test runs on an X server of its own.
const bool kOwnServer = (unsetenv("DISPLAY"), true);
constexpr int kTopMargin = 200;

// From each panel control node of the patch, the host parameter nodes its cords reach through
// boxes that are neither: "ui param ui param ...". A parameter passes nothing on here, since a
// parameter that sets another (a link) is not that one's control.
constexpr const char* kLinkScript = R"(
function links(json) {
  var doc = JSON.parse(json), outs = {}, param = {}, text = [];
  doc.nodes.forEach(function (n) { if (n.param) param[n.id] = n.param.index; });
  doc.lines.forEach(function (l) { (outs[l[0]] = outs[l[0]] || []).push(l[2]); });
  doc.nodes.forEach(function (n) {
    if (n.cls !== 'jsui') return;
    var seen = {}, stack = (outs[n.id] || []).slice();
    while (stack.length) {
      var x = stack.pop();
      if (seen[x]) continue;
      seen[x] = true;
      if (x in param) text.push(n.ui + ' ' + param[x]);
      else stack = stack.concat(outs[x] || []);
    }
  });
  return text.join(' ');
})";

// Parameter index -> the ui indexes of the controls whose cords reach it.
std::map<int, std::vector<int>> ControlsOf(std::string_view patchJson) {
  std::map<int, std::vector<int>> controls;
  ScriptHeap heap("patch links");
  std::string text;
  if (!heap.Eval(kLinkScript) || !heap.CallWithResult("links", &text, patchJson)) {
    ADD_FAILURE() << "the patch's links cannot be read: " << heap.LastError();
    return controls;
  }
  std::istringstream in(text);
  int ui, param;
  while (in >> ui >> param) {
    std::vector<int>& list = controls[param];
    if (std::find(list.begin(), list.end(), ui) == list.end()) list.push_back(ui);
  }
  return controls;
}

// What the host hears, in order.
struct EditRecord final : IComponentHandler {
  struct Event {
    char kind;  // 'b'egin, 'p'erform, 'e'nd
    ParamID id;
    double value;
  };
  tresult queryInterface(const TUID, void** obj) override { return *obj = nullptr, kNoInterface; }
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }
  tresult beginEdit(ParamID id) override { return events.push_back({'b', id, 0.0}), kResultOk; }
  tresult performEdit(ParamID id, ParamValue v) override { return events.push_back({'p', id, v}), kResultOk; }
  tresult endEdit(ParamID id) override { return events.push_back({'e', id, 0.0}), kResultOk; }
  tresult restartComponent(int32) override { return kResultOk; }

  // The last value of a begin, at least one perform and an end of `id`, in that order; NaN when
  // the events hold no such edit.
  double BracketedValue(ParamID id) const {
    int stage = 0;
    double value = NAN;
    for (const Event& e : events) {
      if (e.id != id) continue;
      if (e.kind == 'b' && stage != 1) stage = 1, value = NAN;
      else if (e.kind == 'p' && stage == 1) value = e.value;
      else if (e.kind == 'e' && stage == 1 && !std::isnan(value)) return value;
    }
    return NAN;
  }
  std::vector<Event> events;
};

// The host's frame: grants every size the view asks for (a fold or unfold) to the window too.
struct Frame final : IPlugFrame {
  tresult queryInterface(const TUID, void** obj) override { return *obj = nullptr, kNoInterface; }
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }
  tresult resizeView(IPlugView* view, ViewRect* r) override {
    if (parent) parent->Resize(r->Width(), r->Height());
    return view->onSize(r);
  }
  test::ParentWindow* parent = nullptr;
};

// A pointer gesture in panel pixels: a press at (x, y), a move by `dy` in eight steps, a release.
struct Gesture {
  float x, y, dy;
};

// The gestures tried on a control: drags of 100 pixels or its height, up and down from its
// middle and from near its left edge (the ring of a concentric knob); and clicks over it every
// few pixels, nearest to `focus` (where its picture followed the host) first, so that one button
// of a field of them is found soon.
std::vector<Gesture> DragsOver(const IRECT& r) {
  constexpr float kDrag = 100.f;
  const float mx = r.MW(), my = r.MH(), ex = r.L + 0.1f * r.W(), dy = std::max(r.H(), kDrag);
  return {{mx, my, -dy}, {ex, my, -dy}, {mx, my, dy}, {ex, my, dy}};
}
std::vector<Gesture> ClicksOver(const IRECT& r, float focusX, float focusY) {
  constexpr float kPitch = 12.f;
  constexpr size_t kMostClicks = 160;
  std::vector<Gesture> clicks;
  const int columns = std::max(4, static_cast<int>(r.W() / kPitch)), rows = std::max(3, static_cast<int>(r.H() / kPitch));
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i)
      clicks.push_back({r.L + r.W() * (i + 0.5f) / columns, r.T + r.H() * (j + 0.5f) / rows, 0.f});
  std::stable_sort(clicks.begin(), clicks.end(), [&](const Gesture& a, const Gesture& b) {
    return std::hypot(a.x - focusX, a.y - focusY) < std::hypot(b.x - focusX, b.y - focusY);
  });
  if (clicks.size() > kMostClicks) clicks.resize(kMostClicks);
  return clicks;
}

// A whole frame of the editor as it draws now.
struct Picture {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  float scale = 1.f;
};

// Whether two pictures differ inside a panel rectangle; `where` gets the middle of the change.
bool Differ(const Picture& a, const Picture& b, const IRECT& r, float& whereX, float& whereY) {
  // A fold or unfold between them leaves the part both show to compare.
  const int w = std::min(a.width, b.width), h = std::min(a.height, b.height);
  const int l = std::clamp(static_cast<int>(r.L * a.scale), 0, w);
  const int t = std::clamp(static_cast<int>(r.T * a.scale), 0, h);
  const int rr = std::clamp(static_cast<int>(std::ceil(r.R * a.scale)), l, w);
  const int bb = std::clamp(static_cast<int>(std::ceil(r.B * a.scale)), t, h);
  int minX = rr, minY = bb, maxX = -1, maxY = -1;
  for (int y = t; y < bb; ++y)
    for (int x = l; x < rr; ++x) {
      const uint8_t* pa = &a.rgba[(static_cast<size_t>(y) * a.width + x) * 4];
      if (std::equal(pa, pa + 3, &b.rgba[(static_cast<size_t>(y) * b.width + x) * 4])) continue;
      minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  if (maxX < 0) return false;
  whereX = (minX + maxX) * 0.5f / a.scale, whereY = (minY + maxY) * 0.5f / a.scale;
  return true;
}

// A value the host may set that lies far from `value`: the other end of the range, or of the
// steps.
double FarValue(const ParameterInfo& info, double value) {
  if (info.stepCount > 0) {
    const double step = std::round(value * info.stepCount);
    return step * 2 < info.stepCount ? 1.0 : 0.0;
  }
  return value < 0.5 ? 0.9 : 0.1;
}

// Parameters whose controls answer only in a mode the panel does not start in, and the mode,
// which the host sets first: in ST, Pellan's channel 2 follows channel 1 and its controls rest;
// Lumisk's side threshold and mid/side link work in M/S only.
struct Mode {
  const char* device;
  int first, last;  // the parameters, by index
  int param;        // the mode's parameter and its normalised value
  double value;
};
constexpr Mode kModes[] = {
    {"Pellan", pellan::kThresholdR, pellan::kHighPassR, pellan::kCompMode, 0.5},  // DUO
    {"Lumisk", lumisk::kLinkMS, lumisk::kLinkMS, lumisk::kStereo, 1.0},
    {"Lumisk", lumisk::kSideThreshold, lumisk::kSideThreshold, lumisk::kStereo, 1.0},
};

class FamilyControls : public ::testing::TestWithParam<Panel> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kOwnServer);
    QM_REQUIRE_DISPLAY();
    static std::string device;
    device = GetParam().name;
    ScriptHeap::SetErrorObserver([](std::string_view label, std::string_view e) {
      ADD_FAILURE() << device << ": script error in " << label << ": " << e;
    });
    plugin = GetParam().make();
    ASSERT_TRUE(plugin->Started());
    plugin->setComponentHandler(&edits);
    view = static_cast<EditorView*>(plugin->createView("editor"));
    ASSERT_TRUE(view);
    ViewRect size{};
    view->getSize(&size);
    parent = std::make_unique<test::ParentWindow>(size.Width(), size.Height());
    frame.parent = parent.get();
    view->setFrame(&frame);
    ASSERT_EQ(kResultOk, view->attached(parent->Handle(), test::ParentWindow::PlatformType()));
    g = view->Graphics();
    // At the panel's own size, so that the whole of the widest panel lies on the screen.
    ViewRect base{0, 0, g->Width(), g->Height()};
    view->checkSizeConstraint(&base);
    parent->Resize(base.Width(), base.Height());
    view->onSize(&base);
    // Away from the screen's top edge, so that a drag up from the top row goes its whole way.
    if (Display* d = XOpenDisplay(nullptr)) {
      XMoveWindow(d, reinterpret_cast<Window>(parent->Handle()), 0, kTopMargin);
      XSync(d, False);
      XCloseDisplay(d);
    }
    Pump(0.2);
  }
  void TearDown() override {
    if (view) {
      view->removed();
      view->release();
    }
    ScriptHeap::SetErrorObserver(nullptr);
    if (plugin) plugin->release();
    parent.reset();
  }

  PanelEditor& Editor() { return *static_cast<PanelEditor*>(plugin->Editor()); }

  // Lets the window take its X events and runs one idle pass.
  void Pump(double seconds = 0.0) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    do view->Window()->Process(0.002);
    while (Clock::now() < end);
    plugin->OnIdle();
  }

  // The controls of a ui index that take the mouse at their middle as the panel is now.
  std::vector<JsuiControl*> Reachable(int ui) {
    std::vector<JsuiControl*> list;
    const auto& groups = Editor().Groups().mJsuiByUi;
    if (ui < 0 || ui >= static_cast<int>(groups.size())) return list;
    for (JsuiControl* c : groups[static_cast<size_t>(ui)]) {
      const IRECT& r = c->GetTargetRECT();
      if (!c->IsHidden() && !c->IsDisabled() && !c->GetIgnoreMouse() && g->HitTest(r.MW(), r.MH()) == c)
        list.push_back(c);
    }
    return list;
  }

  // One gesture with the real pointer, in panel pixels: press, move in steps, release.
  void Pointer(float x, float y, float dy) {
    const float s = g->GetTotalScale();
    const std::string window = std::to_string(reinterpret_cast<uintptr_t>(parent->Handle()));
    std::vector<std::string> args;
    const auto moveTo = [&](float px, float py) {
      args.insert(args.end(), {"mousemove", "--window", window, std::to_string(std::lround(px * s)),
                               std::to_string(std::lround(py * s))});
    };
    moveTo(x, y);
    args.push_back("mousedown"), args.push_back("1");
    if (dy != 0.f)
      for (int step = 1; step <= 8; ++step) moveTo(x, y + dy * static_cast<float>(step) / 8.f);
    args.push_back("mouseup"), args.push_back("1");
    test::RunXdotool(std::move(args), [&](double) { view->Window()->Process(0.001); });
    // xdotool syncs with the server before it ends: its events are on their way to the window.
    // A loaded machine may hand over the release late.
    const auto end = Clock::now() + std::chrono::milliseconds(500);
    do Pump(0.01);
    while (g->GetCapturedControl() && Clock::now() < end);
  }

  // The whole editor, drawn afresh from what each control holds.
  Picture Draw() {
    Picture p;
    view->Window()->WithContext([&] {
      g->InvalidateAll();
      g->DrawFrame();
      p.rgba = g->ReadFrame(p.width, p.height);
    });
    p.scale = g->GetTotalScale();
    return p;
  }

  // Sets a parameter as a host does: on the controller, seen by the next idle pass.
  void SetFromHost(int index, double value) {
    plugin->setParamNormalized(static_cast<ParamID>(index), value);
    Pump();
  }

  // The controls whose cords reach `index`, where the pointer can reach them; those whose
  // picture follows a change of it from the host come first, with where their picture changed.
  struct Candidate {
    int ui;
    JsuiControl* control;
    bool follows;
    float focusX, focusY;
  };
  std::vector<Candidate> Candidates(const std::vector<int>& uis, int index, const ParameterInfo& info) {
    std::vector<Candidate> list;
    for (int ui : uis)
      for (JsuiControl* c : Reachable(ui))
        if (std::none_of(list.begin(), list.end(), [c](const Candidate& k) { return k.control == c; }))
          list.push_back({ui, c, false, c->GetTargetRECT().MW(), c->GetTargetRECT().MH()});
    // A control follows when its picture changes both ways, there and back: the value plate of
    // a control handled a moment ago, going away on its own, changes it once.
    const double value = plugin->getParamNormalized(static_cast<ParamID>(index));
    const Picture before = Draw();
    SetFromHost(index, FarValue(info, value));
    const Picture there = Draw();
    SetFromHost(index, value);
    const Picture back = Draw();
    for (Candidate& k : list) {
      float x, y;
      k.follows = Differ(before, there, k.control->GetTargetRECT(), k.focusX, k.focusY) &&
                  Differ(there, back, k.control->GetTargetRECT(), x, y);
    }
    std::stable_partition(list.begin(), list.end(), [](const Candidate& k) { return k.follows; });
    return list;
  }

  // The first gesture on a candidate that brackets an edit moving `index`: the control, or null.
  // Drags on the controls that follow the host, then clicks on them, going round the controls
  // one click each; then the same on the rest.
  JsuiControl* ChangeFromPanel(const std::vector<Candidate>& candidates, ParamID id) {
    for (const bool followers : {true, false}) {
      std::vector<const Candidate*> group;
      for (const Candidate& k : candidates)
        if (k.follows == followers) group.push_back(&k);
      for (const Candidate* k : group)
        for (const Gesture& gesture : DragsOver(k->control->GetTargetRECT()))
          if (Moves(k->control, gesture, id)) return k->control;
      std::vector<std::vector<Gesture>> clicks;
      size_t most = 0;
      for (const Candidate* k : group) {
        clicks.push_back(ClicksOver(k->control->GetTargetRECT(), k->focusX, k->focusY));
        most = std::max(most, clicks.back().size());
      }
      for (size_t i = 0; i < most; ++i)
        for (size_t c = 0; c < group.size(); ++c)
          if (i < clicks[c].size() && Moves(group[c]->control, clicks[c][i], id)) return group[c]->control;
    }
    return nullptr;
  }
  // Whether a gesture on a control brackets an edit that moves `id`.
  bool Moves(JsuiControl* control, const Gesture& gesture, ParamID id) {
    // A press where the last one was, on the same control, would be a double click.
    if (control == lastPressed && std::fabs(gesture.x - lastX) <= IGraphics::kDoubleClickDistance &&
        std::fabs(gesture.y - lastY) <= IGraphics::kDoubleClickDistance) {
      const double since = std::chrono::duration<double>(Clock::now() - lastPress).count();
      if (since < IGraphics::kDoubleClickSeconds + 0.05) Pump(IGraphics::kDoubleClickSeconds + 0.05 - since);
    }
    const double before = plugin->getParamNormalized(id);
    edits.events.clear();
    Pointer(gesture.x, gesture.y, gesture.dy);
    lastPressed = control, lastPress = Clock::now(), lastX = gesture.x, lastY = gesture.y;
    const double heard = edits.BracketedValue(id);
    if (std::isnan(heard) || heard == before) return false;
    EXPECT_DOUBLE_EQ(heard, plugin->getParamNormalized(id)) << GetParam().name << " " << id;
    return true;
  }

  // Brings every parameter back to `values` from the host, as a workstation's undo would.
  void Restore(const std::vector<double>& values) {
    for (int i = 0; i < plugin->NParams(); ++i)
      if (plugin->getParamNormalized(static_cast<ParamID>(i)) != values[static_cast<size_t>(i)])
        plugin->setParamNormalized(static_cast<ParamID>(i), values[static_cast<size_t>(i)]);
    Pump();
    Pump();
  }
  std::vector<double> Values() {
    std::vector<double> v;
    for (int i = 0; i < plugin->NParams(); ++i) v.push_back(plugin->getParamNormalized(static_cast<ParamID>(i)));
    return v;
  }

  DevicePlugin* plugin = nullptr;
  EditorView* view = nullptr;
  IGraphics* g = nullptr;
  std::unique_ptr<test::ParentWindow> parent;
  EditRecord edits;
  Frame frame;
  // The last press, to keep two presses on one spot from making a double click.
  JsuiControl* lastPressed = nullptr;
  Clock::time_point lastPress{};
  float lastX = 0.f, lastY = 0.f;
};

TEST_P(FamilyControls, EveryParameterWithAControlFollowsTheHostAndIsChangedFromIt) {
  const char* const name = GetParam().name;
  const DeviceDescriptor& descriptor = plugin->Descriptor();
  const std::map<int, std::vector<int>> controlsOf = ControlsOf(descriptor.patchJson);
  ASSERT_FALSE(controlsOf.empty()) << name << ": no parameter has a control";

  const std::vector<double> start = Values();
  for (const auto& [index, uis] : controlsOf) {
    const auto id = static_cast<ParamID>(index);
    ParameterInfo info{};
    plugin->getParameterInfo(index, info);
    for (const Mode& mode : kModes)
      if (std::string_view(mode.device) == name && index >= mode.first && index <= mode.last)
        SetFromHost(mode.param, mode.value);
    std::vector<Candidate> candidates = Candidates(uis, index, info);
    // A second strip's settings show on the panel while the strips are unlinked.
    if (descriptor.twoStrip && (candidates.empty() || !candidates.front().follows)) {
      const ViewModeRule& rule = descriptor.viewModeRule;
      for (int link : {rule.linkedParam, rule.linkedParamMidSide})
        if (link >= 0) SetFromHost(link, 0.0);
      Pump(0.05);
      candidates = Candidates(uis, index, info);
    }
    std::string tried;
    for (const Candidate& k : candidates) tried += " " + std::to_string(k.ui) + (k.follows ? "+" : "");
    JsuiControl* control = ChangeFromPanel(candidates, id);
    EXPECT_TRUE(control) << name << ": parameter " << index << " is changed by no gesture on its controls (ui" << tried
                         << ")";
    // The control that changes it, or else any of its controls, follows the host.
    const bool follows = std::any_of(candidates.begin(), candidates.end(), [&](const Candidate& k) {
      return k.follows && (!control || k.control == control);
    });
    EXPECT_TRUE(follows) << name << ": the control of parameter " << index << " does not follow the host (ui"
                         << tried << ", + where the picture followed)";
    Restore(start);
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, FamilyControls, ::testing::ValuesIn(kPanels), PanelName);

}  // namespace
}  // namespace qm::family
