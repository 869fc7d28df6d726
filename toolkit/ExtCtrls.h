// Panels: containers whose bevel, when there is one, narrows the area of their children.
// Entry point: TPanel::ClientRect. Tests: tests/toolkit/ControlsTest.cpp
#pragma once

#include "toolkit/Controls.h"
#include "toolkit/ToolkitApi.h"

enum class TPanelBevel { bvNone, bvLowered, bvRaised };

class TOOLKIT_API TPanel : public TWinControl {
public:
  explicit TPanel(TComponent* owner);

  TPanelBevel BevelOuter() const { return bevelOuter; }
  void SetBevelOuter(TPanelBevel value);
  TRect ClientRect() const override;
  TWindowKind WindowKind() const override { return TWindowKind::wkPanel; }

private:
  TPanelBevel bevelOuter = TPanelBevel::bvRaised;
};
