#pragma once
// What the monkey checks after every frame: the running scene is one the game knows, every settings key
// the game wrote has its type and a value in its range, and no node of the scene has a position or scale
// that is not a number.
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/SettingsStore.h"
#include "scene/Node.h"

namespace sim {

// A store that passes everything through to another and notes the keys written since the last take,
// so that a check after each frame need not read the whole store.
class WatchedStore : public engine::SettingsStore {
public:
    explicit WatchedStore(std::unique_ptr<engine::SettingsStore> inner) : inner_(std::move(inner)) {}
    bool getBool(const std::string& key) const override { return inner_->getBool(key); }
    int32_t getInt(const std::string& key) const override { return inner_->getInt(key); }
    double getFloat(const std::string& key) const override { return inner_->getFloat(key); }
    std::string getString(const std::string& key) const override { return inner_->getString(key); }
    void setBool(const std::string& key, bool v) override { inner_->setBool(key, v), written_.insert(key); }
    void setInt(const std::string& key, int32_t v) override { inner_->setInt(key, v), written_.insert(key); }
    void setFloat(const std::string& key, double v) override { inner_->setFloat(key, v), written_.insert(key); }
    void setString(const std::string& key, const std::string& v) override {
        inner_->setString(key, v), written_.insert(key);
    }
    bool has(const std::string& key) const override { return inner_->has(key); }
    std::vector<std::pair<std::string, engine::SettingValue>> entries() const override { return inner_->entries(); }
    void beginBatch() override { inner_->beginBatch(); }
    bool endBatch(bool commit) override { return inner_->endBatch(commit); }
    void flush() override { inner_->flush(); }
    void flushAtEnd() override { inner_->flushAtEnd(); }
    size_t unwritten() const override { return inner_->unwritten(); }

    std::set<std::string> takeWritten() { return std::exchange(written_, {}); }

private:
    std::unique_ptr<engine::SettingsStore> inner_;
    std::set<std::string> written_;
};

// What is wrong with one stored key ("" when nothing): a key the game never writes, another type than
// the game writes it with, or a value out of its range. `nowSeconds` bounds the stored ad times.
std::string checkStoredKey(const std::string& key, const engine::SettingValue& value, int64_t nowSeconds);

// The first node under `root` (itself included) whose position or scale is not finite, described; "" when none.
std::string findBadNode(const engine::Node& root);

// The class of the running scene's layer ("" when no scene runs).
std::string runningSceneClass();

}  // namespace sim
