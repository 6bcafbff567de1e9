#pragma once

#include "platform/progress.h"

#include <gtest/gtest.h>

#include <algorithm>

// A stage of long work that showed a count: the count was known, the steps never went back or past it, and
// the last one reached it, so the bar showed 100 at the end.
inline void expectCountedToTheEnd(const platform::ProgressCapture::Run &run)
{
    const QString label = run.labels.value(0);
    EXPECT_GT(run.total, 0) << label.toStdString();
    ASSERT_FALSE(run.steps.empty()) << label.toStdString();
    EXPECT_TRUE(std::is_sorted(run.steps.begin(), run.steps.end())) << label.toStdString();
    EXPECT_EQ(run.steps.back(), run.total) << label.toStdString();
}
