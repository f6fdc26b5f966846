/*
 * Stages episodic steps on the consumer thread and passes them to the GUI thread under a mutex.
 * The consumer builds steps and frame values in its own `Batch`. `post` either swaps that batch
 * into `waiting` or appends it there, and `take` swaps `waiting` out to the GUI thread's batch.
 */
#include "episodichandover.h"

void EpisodicHandover::Batch::runStart(int sweeps) {
    clear();
    steps.push_back({Step::RunStart, sweeps});
}

double* EpisodicHandover::Batch::addFrame(int channels) {
    // Consecutive frames share one `Points` step whose value counts them. A sweep or run start in
    // between opens a new step.
    if (steps.empty() || steps.back().kind != Step::Points) {
        steps.push_back({Step::Points, 0});
    }
    steps.back().value++;
    const size_t at = values.size();
    // The space holds x plus one value per channel. The caller must fill it before the next
    // `addFrame`, because `resize` may move the storage.
    values.resize(at + 1 + static_cast<size_t>(channels));
    return values.data() + at;
}

void EpisodicHandover::Batch::clear() {
    steps.clear();
    values.clear();
}

void EpisodicHandover::post(Batch& staged) {
    if (staged.empty()) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex);
    // A run start at the head of the staged batch drops everything still waiting.
    if (staged.steps.front().kind == Step::RunStart) {
        waiting.clear();
    }
    if (waiting.empty()) {
        // Since `waiting` was empty, `staged` gets back an empty batch that keeps its capacity.
        std::swap(waiting, staged);
    } else {
        // Points right after points of the same sweep stay one step.
        auto from = staged.steps.begin();
        if (waiting.steps.back().kind == Step::Points && from->kind == Step::Points) {
            waiting.steps.back().value += from->value;
            ++from;
        }
        waiting.steps.insert(waiting.steps.end(), from, staged.steps.end());
        waiting.values.insert(waiting.values.end(), staged.values.begin(), staged.values.end());
    }
    // `clear` empties the vectors but keeps their capacity for the next staging.
    staged.clear();
}

bool EpisodicHandover::take(Batch& taken) {
    taken.clear();
    std::lock_guard<std::mutex> lock(mutex);
    // `taken` was cleared above, so `waiting` is left empty and reuses `taken`'s old capacity.
    std::swap(taken, waiting);
    return !taken.empty();
}
