/*
 * Answers host calls from small tables and keeps a list of the calls made. One mutex guards all
 * four containers and each method takes it first, so calls and queries may come from different
 * threads.
 */
#include "common/RecordingHost.h"

HostResult RecordingHost::callStatic(const std::string& method, const std::string& signature, const HostArgs& args) {
    std::lock_guard lock(mutex_);
    // A removed method is left out of both the list and the count.
    if (missing_.count(method)) return {};
    pending_.push_back({method, signature, args});
    ++counts_[method];
    HostResult r;
    r.found = true;
    // The return type is what follows the closing parenthesis of the signature.
    const auto close = signature.find(')');
    // For "(I)Z" this is "Z"; a signature without a parenthesis is treated as void and gets no
    // value.
    const std::string ret = close == std::string::npos ? "V" : signature.substr(close + 1);
    if (ret == "Z") {
        auto it = answers_.find(method);
        r.value = it == answers_.end() ? true : it->second;
    }
    return r;
}

void RecordingHost::setAnswer(const std::string& method, bool value) {
    std::lock_guard lock(mutex_);
    // Giving an answer also brings back a method that was removed.
    missing_.erase(method);
    answers_[method] = value;
}

void RecordingHost::removeMethod(const std::string& method) {
    std::lock_guard lock(mutex_);
    missing_[method] = true;
}

void RecordingHost::restoreMethod(const std::string& method) {
    std::lock_guard lock(mutex_);
    missing_.erase(method);
    answers_.erase(method);
}

std::vector<RecordingHost::Call> RecordingHost::takeCalls() {
    std::lock_guard lock(mutex_);
    std::vector<Call> out;
    // Swapping empties the list but leaves counts_ alone, so count() still covers calls already
    // taken.
    out.swap(pending_);
    return out;
}

std::vector<RecordingHost::Call> RecordingHost::calls() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

int RecordingHost::count(const std::string& method) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(method);
    return it == counts_.end() ? 0 : it->second;
}
