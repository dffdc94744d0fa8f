// The player's include graph, read from its sources: the components of music/
// (x.h with x.cpp) include each other without a circle, and the state records
// stay private to music/ (its white-box tests and benchmarks may read them).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path sourceRoot = ISOLINE_SOURCE_DIR;

// The "music/..." files a source includes, as written.
// (A plain scan rather than std::regex, whose inlined code draws false
// maybe-uninitialized warnings from GCC 12 in the sanitizer build.)
std::vector<std::string> musicIncludes(const fs::path& file) {
    std::vector<std::string> found;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line[at] != '#') continue;
        at = line.find_first_not_of(" \t", at + 1);
        if (at == std::string::npos || line.compare(at, 7, "include") != 0) continue;
        const size_t open = line.find("\"music/", at + 7);
        if (open == std::string::npos || line.find_first_not_of(" \t", at + 7) != open) continue;
        const size_t close = line.find('"', open + 7);
        if (close != std::string::npos) found.push_back(line.substr(open + 7, close - open - 7));
    }
    return found;
}

bool isSource(const fs::path& p) { return p.extension() == ".h" || p.extension() == ".cpp"; }

std::string component(const std::string& name) { return name.substr(0, name.rfind('.')); }

// A circle through `node`, or empty: depth first over `edges`.
bool findCircle(const std::map<std::string, std::set<std::string>>& edges, const std::string& node,
                std::vector<std::string>& path, std::set<std::string>& finished) {
    for (size_t i = 0; i < path.size(); ++i)
        if (path[i] == node) {
            path.erase(path.begin(), path.begin() + static_cast<long>(i));
            path.push_back(node);
            return true;
        }
    if (finished.count(node)) return false;
    path.push_back(node);
    auto it = edges.find(node);
    if (it != edges.end())
        for (const std::string& next : it->second)
            if (findCircle(edges, next, path, finished)) return true;
    path.pop_back();
    finished.insert(node);
    return false;
}

}  // namespace

TEST(IncludeGraph, MusicComponentsFormNoCircle) {
    std::map<std::string, std::set<std::string>> edges;
    for (const auto& entry : fs::directory_iterator(sourceRoot / "music")) {
        if (!isSource(entry.path())) continue;
        const std::string from = component(entry.path().filename().string());
        for (const std::string& to : musicIncludes(entry.path()))
            if (component(to) != from) edges[from].insert(component(to));
    }
    ASSERT_FALSE(edges.empty());
    std::set<std::string> finished;
    for (const auto& [node, targets] : edges) {
        std::vector<std::string> path;
        if (findCircle(edges, node, path, finished)) {
            std::string circle;
            for (const std::string& p : path) circle += (circle.empty() ? "" : " -> ") + p;
            ADD_FAILURE() << "include circle: " << circle;
            return;
        }
    }
}

TEST(IncludeGraph, StateRecordsStayInsideMusic) {
    // Folders that may read the records directly: the player itself, its white-box
    // tests, the fuzz target and the benchmarks.
    const std::set<std::string> allowed = {"music", "tests/music", "tests/fuzz", "bench/music"};
    int checked = 0;
    for (auto it = fs::recursive_directory_iterator(sourceRoot); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        const std::string name = p.filename().string();
        if (it->is_directory() && (name.rfind("build", 0) == 0 || name[0] == '.')) {
            it.disable_recursion_pending();
            continue;
        }
        if (!isSource(p)) continue;
        ++checked;
        const std::string folder = fs::relative(p.parent_path(), sourceRoot).generic_string();
        const bool publicMusicHeader = folder == "music" && p.extension() == ".h" && name != "state.h";
        for (const std::string& included : musicIncludes(p)) {
            if (included != "state.h") continue;
            EXPECT_FALSE(publicMusicHeader) << name << ": a public music header includes the state records";
            EXPECT_TRUE(allowed.count(folder)) << fs::relative(p, sourceRoot) << " includes music/state.h";
        }
    }
    EXPECT_GT(checked, 0);
}
