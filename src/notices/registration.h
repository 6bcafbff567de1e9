/*
 * Declares the call that registers the notice windows by name.
 */
#pragma once

void registerNoticeWindows();
