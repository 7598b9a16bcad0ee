#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sorvek {

// Finds an icon's file by name in the desktop's icon theme, the way the freedesktop.org icon
// theme rules look it up: the theme, the themes it inherits, then "hicolor", then the bare
// pixmaps folders. It only reads index.theme files and looks for files, so it may run on any
// thread; the toolkit's own icon loader belongs to the GUI thread.
class IconTheme {
public:
    // `baseFolders`: the icon folders in order of precedence ($XDG_DATA_DIRS/icons …);
    // `theme`: the theme's folder name.
    IconTheme(std::vector<std::string> baseFolders, std::string theme);

    // The file (.png, .svg or .xpm) of `name` nearest to `size` pixels; empty when none.
    // Thread-safe.
    std::string find(const std::string& name, int size) const;

    struct Directory {
        std::string path; // relative to the theme folder
        int size = 0;
        int scale = 1;
        int minSize = 0;
        int maxSize = 0;
        int threshold = 2;
        enum class Type { fixed, scalable, threshold } type = Type::threshold;

        bool matches(int wanted) const;
        int distance(int wanted) const;
    };
    struct Theme {
        std::vector<std::string> roots; // the theme's folder under each base folder
        std::vector<Directory> directories;
        std::vector<std::string> inherits;
    };

    // Reads an index.theme text; exposed for tests.
    static Theme parseIndex(const std::string& text);

private:
    const Theme* theme(const std::string& name) const; // null when no base folder has it
    std::string findIn(const Theme& theme, const std::string& name, int size) const;

    std::vector<std::string> baseFolders_;
    std::string theme_;
    mutable std::mutex lock_;
    mutable std::map<std::string, std::unique_ptr<Theme>> themes_; // null: not installed
};

} // namespace sorvek
