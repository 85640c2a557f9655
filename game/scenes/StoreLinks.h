#pragma once
// The two store links the shell hands out: the game's store page (rate prompt, share) and the
// maker's developer page (more games). Read once from a key=value file, with defaults.
#include <istream>
#include <string>

struct StoreLinks {
    std::string gamePage;
    std::string developerPage;
};

// The links used when the configuration file is absent or a value is unusable.
StoreLinks defaultStoreLinks();

// Reads "game_store_page=" and "developer_page=" lines over `base`; '#' starts a comment, unknown keys
// and values that are not http(s) or market links are ignored.
StoreLinks readStoreLinks(std::istream& in, StoreLinks base);

// readStoreLinks() over the file at `path`, when it is a regular file; only its first 16 KiB are read, and
// a named pipe or a device is never waited on. An absent file gives `base`.
StoreLinks readStoreLinksFile(const std::string& path, StoreLinks base);

// $BRIDE_LINKS_FILE, else $XDG_CONFIG_HOME/bride/links.conf, else ~/.config/bride/links.conf.
std::string storeLinksPath();

// The links of this run: the configuration file read on first use.
const StoreLinks& storeLinks();
// Forgets the links read so far, so that the next storeLinks() reads the file again (tests).
void reloadStoreLinks();
