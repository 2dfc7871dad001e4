#pragma once
// BoosterBase: the bookkeeping the three boosters share: how many of a booster's sequences
// are between their start and their restore step. Each sequence holds a RunToken for its
// whole life, so the count stays right whether the sequence completes, is stopped, or ends
// with its booster.
class BoosterBase {
public:
    // Sequences started and not yet restored or stopped.
    int runningCount() const { return running_; }

protected:
    // Counts one running sequence while it exists. Boosters stop their sequences in their
    // OnDestroy, so a token never outlives the booster it counts for.
    class RunToken {
    public:
        explicit RunToken(BoosterBase& booster) : booster_(&booster) { ++booster_->running_; }
        RunToken(const RunToken&) = delete;
        RunToken& operator=(const RunToken&) = delete;
        ~RunToken() { --booster_->running_; }

    private:
        BoosterBase* booster_;
    };

private:
    int running_ = 0;
};
