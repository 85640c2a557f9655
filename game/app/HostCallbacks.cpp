// The host's native callbacks by name. Work that touches the game is posted to the main-thread queue
// and applied at the start of the next frame; identifier look-ups answer at once (they read constants).
#include "app/HostCallbacks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "ads/AdCallbacks.h"
#include "bridge/HostCallbackRow.h"
#include "platform/MainThreadQueue.h"

namespace {

using Numbers = std::vector<double>;

// Every floor's rows.
std::array<const std::vector<HostCallbackRow>*, 2> tables() { return {&bridgeCallbacks(), &adCallbacks()}; }

const HostCallbackRow* find(const std::string& name) {
    for (const auto* rows : tables())
        for (const HostCallbackRow& c : *rows)
            if (name == c.name) return &c;
    return nullptr;
}

// Ints and floats both fit a numeric parameter (the host's float kinds arrive as either); a number that is
// not finite fits nothing.
std::optional<Numbers> numbers(const HostArgs& args) {
    Numbers out;
    for (const HostValue& v : args) {
        if (const int32_t* i = std::get_if<int32_t>(&v))
            out.push_back(*i);
        else if (const double* d = std::get_if<double>(&v); d && std::isfinite(*d))
            out.push_back(*d);
        else
            return std::nullopt;
    }
    return out;
}

}  // namespace

bool invokeHostCallback(const std::string& name, const HostArgs& args, HostValue& result) {
    result = std::monostate{};
    const HostCallbackRow* c = find(name);
    if (!c) return false;
    std::optional<Numbers> values = numbers(args);
    if (!values || int(values->size()) != c->arity) return false;
    if (c->answer) {
        result = c->answer();
        return true;
    }
    // Straight to the shared queue: this may run on any thread, while the director is being replaced.
    engine::MainThreadQueue::shared().post([work = c->work, v = std::move(*values)] { work(v); });
    return true;
}

bool invokeHostCallback(const std::string& name, const HostArgs& args) {
    HostValue ignored;
    return invokeHostCallback(name, args, ignored);
}

std::vector<std::string> hostCallbackNames() {
    std::vector<std::string> names;
    for (const auto* rows : tables())
        for (const HostCallbackRow& c : *rows) names.emplace_back(c.name);
    std::sort(names.begin(), names.end());
    return names;
}
