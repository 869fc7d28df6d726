// Panels: the bevel's one-pixel frame around the children's area.
// Entry point: TPanel::ClientRect. Tests: tests/toolkit/ControlsTest.cpp
#include "toolkit/ExtCtrls.h"

#include <algorithm>

namespace {

constexpr int BevelWidth = 1;

} // namespace

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {}

void TPanel::SetBevelOuter(TPanelBevel value) {
  bevelOuter = value;
  Restyle();
  Realign();
}

TRect TPanel::ClientRect() const {
  const int inset = bevelOuter == TPanelBevel::bvNone ? 0 : BevelWidth;
  return TRect{inset, inset, std::max(Width() - 2 * inset, 0), std::max(Height() - 2 * inset, 0)};
}
