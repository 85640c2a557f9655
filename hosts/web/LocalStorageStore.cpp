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
        // Storage can exist and still refuse writes, so the probe really writes an item and
        // removes it again. Any exception on the way counts as no storage.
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
        // The prefix is cut off here, so the map's keys are the plain setting names; writers put
        // it back on.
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
        // setItem throws when the quota is used up or storage is denied. The exception becomes 0,
        // which the callers log.
        localStorage.setItem(UTF8ToString(name), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

// The item's text, malloc'd, or null when there is none.
EM_JS(char*, storageRead, (const char* name), {
    const text = localStorage.getItem(UTF8ToString(name));
    if (text === null) return 0;
    const length = lengthBytesUTF8(text) + 1;
    const out = _malloc(length);
    stringToUTF8(text, out, length);
    return out;
});

// Tells the player, in the page, that settings are not being kept (the page shows it once).
EM_JS(void, tellSettingsNotKept, (const char* why), {
    if (Module.onSettingsNotKept) Module.onSettingsNotKept(UTF8ToString(why));
});

EM_JS(void, storageRemove, (const char* name), {
    try {
        localStorage.removeItem(UTF8ToString(name));
    } catch (e) {
    }
});
// clang-format on

std::string encode(const SettingValue& value) {
    switch (value.index()) {
        case 0:
            return std::get<bool>(value) ? "b:1" : "b:0";
        case 1:
            return "i:" + std::to_string(std::get<int32_t>(value));
        case 2: {
            char text[32];
            std::snprintf(text, sizeof text, "f:%.17g", std::get<double>(value));
            return text;
        }
        default:
            return "s:" + std::get<std::string>(value);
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
        case 's':
            return SettingValue(body);
        default:
            return std::nullopt;
    }
}

// A batch as one text: "<bytes>:<key><bytes>:<encoded value>" for each write.
std::string encodeBatch(const TypedStore::Values& values) {
    // The key "sound" with the value true becomes "5:sound3:b:1". Since lengths are given, keys
    // and values may themselves contain colons and digits.
    std::string out;
    for (const auto& [key, value] : values) {
        // As an item holds them: its name and text end at a NUL.
        const std::string name = key.c_str();
        const std::string text = encode(value).c_str();
        out += std::to_string(name.size()) + ":" + name + std::to_string(text.size()) + ":" + text;
    }
    return out;
}

// The next length-prefixed field of `text` at `at`; false at a malformed one.
bool nextField(const std::string& text, size_t& at, std::string& field) {
    // In "5:sound3:b:1" the first call finds the colon at 1, reads length 5, yields "sound" and
    // moves at to 7; the second yields "b:1" and moves it to 12, the end.
    const size_t colon = text.find(':', at);
    if (colon == std::string::npos) return false;
    size_t length = 0;
    const auto [end, ec] = std::from_chars(text.data() + at, text.data() + colon, length);
    // The length is compared with what remains after the colon, not added to a position first, so
    // a huge number cannot overflow. On failure, at and field keep their values.
    if (ec != std::errc() || end != text.data() + colon || length > text.size() - colon - 1) return false;
    field = text.substr(colon + 1, length);
    at = colon + 1 + length;
    return true;
}

// The writes of a batch text; nullopt when any part of it is malformed (then none of it is used).
std::optional<TypedStore::Values> decodeBatch(const std::string& text) {
    TypedStore::Values values;
    std::string key, encoded;
    for (size_t at = 0; at < text.size();) {
        // The key must be read before its value, and || keeps that order. A key without a value
        // makes the whole batch malformed.
        if (!nextField(text, at, key) || !nextField(text, at, encoded)) return std::nullopt;
        auto value = decode(encoded);
        if (!value) return std::nullopt;
        values[key] = *value;
    }
    return values;
}

// A batch is first stored whole as one item beside the settings (setting one item is all or nothing),
// then item by item, then that item is removed. A page closed part-way leaves the whole item, and the
// next visit finishes the batch from it before reading anything.
class LocalStorageStore : public TypedStore {
public:
    LocalStorageStore(std::string prefix, bool persistent)
        : prefix_(std::move(prefix)),
          batchItem_(
              "\x01"
              "batch " +
              prefix_),
          persistent_(persistent) {
        if (!persistent_) {
            notKept("the page has no local storage");
            return;
        }
        finishStoredBatch();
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

protected:
    std::optional<SettingValue> lookup(const std::string& key) const override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    Values storedEntries() const override { return values_; }
    void put(const std::string& key, const SettingValue& value) override {
        values_[key] = value;
        if (persistent_ && !storageWrite((prefix_ + key).c_str(), encode(value).c_str())) refused(key);
    }
    bool putAll(const Values& values) override {
        for (const auto& [key, value] : values) values_[key] = value;
        if (!persistent_) return false;
        if (!storageWrite(batchItem_.c_str(), encodeBatch(values).c_str())) {
            refused("a batch of " + std::to_string(values.size()) + " values");
            return false;
        }
        const bool written = writeItems(values);
        storageRemove(batchItem_.c_str());
        return written;
    }

private:
    bool writeItems(const Values& values) {
        bool all = true;
        for (const auto& [key, value] : values) {
            if (storageWrite((prefix_ + key).c_str(), encode(value).c_str())) continue;
            refused(key);
            all = false;
        }
        return all;
    }

    // Once a visit: a full storage refuses every write after the first, and the player is told once.
    void refused(const std::string& what) {
        if (!told_) notKept("local storage refused " + what + " (full?)");
    }
    void notKept(const std::string& why) {
        told_ = true;
        engine::log("settings: %s; what the game stores lasts only for this visit", why.c_str());
        tellSettingsNotKept(why.c_str());
    }

    void finishStoredBatch() {
        char* text = storageRead(batchItem_.c_str());
        if (!text) return;
        const std::string stored = text;
        std::free(text);
        if (auto values = decodeBatch(stored))
            writeItems(*values);
        else
            engine::log("settings: an unfinished batch of settings cannot be read; it is left out");
        // An unreadable batch is removed too, or it would be met again at every visit.
        storageRemove(batchItem_.c_str());
    }

    std::string prefix_;
    std::string batchItem_;  // outside the prefix, so never read as a setting
    bool persistent_;
    bool told_ = false;
    Values values_;
};

}  // namespace

std::unique_ptr<engine::SettingsStore> openLocalStorageStore(const std::string& prefix) {
    // The probe runs once per store, and its answer holds for the store's whole life.
    return std::make_unique<LocalStorageStore>(prefix, storageAvailable() != 0);
}

}  // namespace web
