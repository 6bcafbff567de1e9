#pragma once

// Announces the windows of owners, suppliers and lookup registries to the main window.
void registerRegistryWindows();
