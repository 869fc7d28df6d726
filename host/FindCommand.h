// `quillbox find`: shows the plug-in's tool window, types the options into its controls, clicks
// Find and reports what happened. Entry point: RunFind. Covered by
// tests/host/FindEndToEndTest.cpp.
#pragma once

#include "CommandLine.h"
#include "HostSession.h"
#include "HostView.h"
#include "PhraseFile.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quillbox {

// Exit statuses of quillbox.
constexpr int kExitHits = 0;    // at least one hit and no error box
constexpr int kExitNoHits = 1;  // a search that ran and found nothing
constexpr int kExitFailure = 2; // an error box, a refusal to search, a usage error or a failure
                                // of the host

// Types the options into the tool window's fields and ticks its boxes, as a person would.
void FillForm(uint32_t window, const TFindOptions& options,
              const std::optional<std::string>& phrase);

// The tool window's caption, Find button and warning, read from the window.
TIdleState IdleStateOf(uint32_t window);

// What a Find that the session saw ends with: kExitFailure after an error box or a refusal (a
// script must tell a mistake from an empty result), otherwise kExitHits or kExitNoHits.
int ExitStatusOf(const THostSession& session);

// Runs one Find; returns its ExitStatusOf.
// Raises EHostError when the plug-in cannot be loaded or the window does not behave.
int RunFind(const TFindOptions& options, THostView& view);

} // namespace quillbox
