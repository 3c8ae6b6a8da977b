#pragma once

#include "JuceUpdateFetcher.h"

#include <juce_core/juce_core.h>

#include <string>

namespace crvd
{
// Runs this process's update check once, in the background, shortly after the first processor
// starts, and publishes the outcome in the process-wide update status. Each processor owns one;
// only the worker that claims the check makes a request. With no feed base address the worker
// starts no thread and publishes nothing.
class UpdateCheckWorker : public juce::Thread
{
public:
    static constexpr int kStartDelayMs = 2000;
    static constexpr int kStopTimeoutMs = 12000;

    UpdateCheckWorker();
    ~UpdateCheckWorker() override;

    void run() override;

private:
    JuceUpdateFetcher fetcher;
    const std::string baseAddress;

    JUCE_DECLARE_NON_COPYABLE (UpdateCheckWorker)
};
} // namespace crvd
