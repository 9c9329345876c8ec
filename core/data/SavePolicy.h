#pragma once

namespace cadv {

// When a dataset's changes reach the server, declared with the dataset (as a
// table model's edit strategy is). The save runs once every after-post or
// after-delete listener has seen the row, so no rule needs to be ordered
// before it.
struct SavePolicy {
    enum class When {
        OnDemand,       // the caller applies (applyUpdates, save)
        AtOnce,         // each post and delete is saved before the action returns;
                        // a refusal comes back on screen (CachedDataset::save)
        ApplyAfterPost, // each post is applied; a rejected change stays in the log
    };
    When when = When::OnDemand;
    int errorLimit = 0;
    bool refreshAfterPost = true;
    bool refreshAfterDelete = true;
    // Closing applies what is pending and re-reads; nothing may stop the
    // close itself, so a failure there is dropped.
    bool storeOnClose = false;

    static SavePolicy onDemand() { return {}; }
    static SavePolicy atOnce(int errorLimit, bool refreshAfterDelete)
    {
        return {When::AtOnce, errorLimit, true, refreshAfterDelete, false};
    }
    static SavePolicy applyAfterPost(int errorLimit) { return {When::ApplyAfterPost, errorLimit, false, false, false}; }
};

} // namespace cadv
