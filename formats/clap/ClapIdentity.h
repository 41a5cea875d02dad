// The plug-in's CLAP identity, shared by its descriptor and its presets.
#pragma once

// Reverse-domain style under the project's own (reserved, never resolving)
// domain, quenz.invalid.
constexpr const char* kClapPluginId = "invalid.quenz.tovera";
