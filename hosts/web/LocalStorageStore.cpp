#include "web/LocalStorageStore.h"

#include <emscripten.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>

#include "platform/Log.h"
#include "platform/TypedStore.h"

namespace web {

using engine::SettingValue;
using engine::TypedStore;

namespace {

// clang-format off
EM_JS(int, storageAvailable, (), {
    try {
        const probe = '__bride_probe__';
        localStorage.setItem(probe, probe);
        localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});

// Every item under the prefix as "key\0value\0...\0\0", malloc'd.
EM_JS(char*, storageItems, (const char* prefixText), {
    const prefix = UTF8ToString(prefixText);
    const end = String.fromCharCode(0);
    let flat = "";
    for (let i = 0; i < localStorage.length; ++i) {
        const name = localStorage.key(i);
        if (name.startsWith(prefix)) flat += name.slice(prefix.length) + end + localStorage.getItem(name) + end;
    }
    flat += end;
    const length = lengthBytesUTF8(flat) + 1;
    const out = _malloc(length);
    stringToUTF8(flat, out, length);
    return out;
});

EM_JS(int, storageWrite, (const char* name, const char* value), {
    try {
        localStorage.setItem(UTF8ToString(name), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

std::string encode(const SettingValue& value) {
    switch (value.index()) {
        case 0: return std::get<bool>(value) ? "b:1" : "b:0";
        case 1: return "i:" + std::to_string(std::get<int32_t>(value));
        case 2: {
            char text[32];
            std::snprintf(text, sizeof text, "f:%.17g", std::get<double>(value));
            return text;
        }
        default: return "s:" + std::get<std::string>(value);
    }
}

std::optional<SettingValue> decode(const std::string& text) {
    if (text.size() < 2 || text[1] != ':') return std::nullopt;
    const std::string body = text.substr(2);
    const char* first = body.data();
    const char* last = first + body.size();
    switch (text[0]) {
        case 'b':
            if (body == "1" || body == "0") return SettingValue(body == "1");
            return std::nullopt;
        case 'i': {
            int32_t v = 0;
            const auto [end, ec] = std::from_chars(first, last, v);
            if (ec != std::errc() || end != last) return std::nullopt;
            return SettingValue(v);
        }
        case 'f': {
            char* end = nullptr;
            const double v = std::strtod(first, &end);
            if (body.empty() || end != last) return std::nullopt;
            return SettingValue(v);
        }
        case 's': return SettingValue(body);
        default: return std::nullopt;
    }
}

class LocalStorageStore : public TypedStore {
public:
    LocalStorageStore(std::string prefix, bool persistent) : prefix_(std::move(prefix)), persistent_(persistent) {
        if (!persistent_) {
            engine::log("settings: the page has no local storage; settings last only for this visit");
            return;
        }
        char* flat = storageItems(prefix_.c_str());
        for (const char* at = flat; *at;) {
            const std::string key = at;
            at += key.size() + 1;
            const std::string text = at;
            at += text.size() + 1;
            if (auto value = decode(text))
                values_[key] = *value;
            else
                engine::log("settings: the stored value of \"%s\" cannot be read; it is left out", key.c_str());
        }
        std::free(flat);
    }

    std::vector<std::pair<std::string, SettingValue>> entries() const override {
        return {values_.begin(), values_.end()};
    }

protected:
    std::optional<SettingValue> lookup(const std::string& key) const override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    void put(const std::string& key, const SettingValue& value) override {
        values_[key] = value;
        if (persistent_ && !storageWrite((prefix_ + key).c_str(), encode(value).c_str()))
            engine::log("settings: local storage refused \"%s\" (full?); it lasts only for this visit", key.c_str());
    }

private:
    std::string prefix_;
    bool persistent_;
    std::map<std::string, SettingValue> values_;
};

}  // namespace

std::unique_ptr<engine::SettingsStore> openLocalStorageStore(const std::string& prefix) {
    return std::make_unique<LocalStorageStore>(prefix, storageAvailable() != 0);
}

}  // namespace web
