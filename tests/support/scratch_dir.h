// A scratch folder for tests that need real files, folders or nodes on disk:
// made fresh under /tmp and removed, with everything in it, when the test's
// scope ends, a failed ASSERT's early return included.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace kelda::testing {

class ScratchDir {
public:
    // `stem` names the folder, so that one left by a killed run says whose it is.
    explicit ScratchDir(const std::string& stem) {
        std::string name = "/tmp/" + stem + "-XXXXXX";
        if (mkdtemp(name.data())) path_ = name;
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace kelda::testing
