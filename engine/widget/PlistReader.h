#pragma once
// Reads the top-level dictionary of an XML property list (the format of particle files).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// A value of the dictionary: numbers (<real>, <integer>), booleans (<true/>, <false/>) and strings.
// Nested dictionaries, arrays and data are kept out: the files we read do not use them.
using PlistValue = std::variant<double, bool, std::string>;

class PlistDict {
public:
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // The number under a key; nullopt when absent or not a number (booleans count as 0 and 1).
    std::optional<double> number(const std::string& key) const;
    std::optional<std::string> text(const std::string& key) const;
    void set(std::string key, PlistValue value) { values_[std::move(key)] = std::move(value); }
    size_t size() const { return values_.size(); }

private:
    std::map<std::string, PlistValue> values_;
};

// Parses bytes as an XML plist whose root holds a dictionary. On failure returns nullopt and
// sets `error` to what is wrong (not XML, no dictionary, a number that is not one).
std::optional<PlistDict> readPlist(const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace engine
