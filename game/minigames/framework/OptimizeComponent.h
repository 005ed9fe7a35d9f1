#pragma once
// Joins texts through one shared buffer, sparing a new string per join in per-frame code. The
// buffer is cleared first; the call is not re-entrant. Main thread only.

#include <initializer_list>
#include <string>
#include <string_view>

namespace framework {

class OptimizeComponent {
public:
    static const std::string& GetStringOptimize(std::initializer_list<std::string_view> pieces) {
        static std::string builder;
        builder.clear();
        for (std::string_view piece : pieces) {
            builder += piece;
        }
        return builder;
    }
};

}  // namespace framework
