/*
 * Renders the registry as text in a single pass over the families, appending to one string.
 * Numbers go through FormatNumber, which the JSON history uses too, and texts through
 * AppendEscaped. Histograms are stored per bucket and become cumulative only here, while being
 * written.
 */
#include "server/monitor/PrometheusText.h"

#include <charconv>
#include <cmath>

namespace server::monitor {
namespace {

// A label value stands between quotes, so its quotes need a backslash; a help text is unquoted and
// keeps them as they are. Backslashes and line breaks are escaped in both.
void AppendEscaped(std::string& out, const std::string& text, bool quote) {
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '"':
                out += quote ? "\\\"" : "\"";
                break;
            default:
                out += c;
        }
    }
}

// `{a="x",b="y"}` with an optional extra label (a histogram's `le`); nothing when empty.
void AppendLabels(std::string& out, const std::vector<std::string>& names,
                  const LabelValues& values, const char* extraName = nullptr,
                  const std::string& extraValue = {}) {
    if (names.empty() && extraName == nullptr) {
        return;
    }
    out += '{';
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += names[i];
        out += "=\"";
        // Pairs names and values by index, relying on the arity check made when the series was
        // created.
        AppendEscaped(out, values[i], true);
        out += '"';
    }
    if (extraName != nullptr) {
        if (!names.empty()) {
            out += ',';
        }
        out += extraName;
        out += "=\"";
        // Written without escaping, since the value is a formatted bound or "+Inf".
        out += extraValue;
        out += '"';
    }
    out += '}';
}

const char* TypeName(MetricType type) {
    switch (type) {
        case MetricType::Counter:
            return "counter";
        case MetricType::Gauge:
            return "gauge";
        case MetricType::Histogram:
            return "histogram";
    }
    // Reached only by a value outside the enumeration.
    return "untyped";
}

}  // namespace

std::string FormatNumber(double value) {
    // Handled before to_chars, which spells NaN and the infinities differently from the format.
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "+Inf" : "-Inf";
    }
    // The longest shortest-form double takes 24 characters, so 32 suffice. No terminator is
    // written, hence the length comes from result.ptr.
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string WritePrometheusText(const MetricsRegistry& registry) {
    std::string out;
    out.reserve(16 * 1024);
    for (const auto& family : registry.Families()) {
        const std::string& name = family->Name();
        out += "# HELP " + name + ' ';
        AppendEscaped(out, family->Help(), false);
        out += "\n# TYPE " + name + ' ' + TypeName(family->Type()) + '\n';
        // The visitor runs under the family's shared lock, so creating a new series in that family
        // waits until its lines are written.
        family->ForEach([&](const LabelValues& values, const SeriesValue& series) {
            if (family->Type() != MetricType::Histogram) {
                out += name;
                AppendLabels(out, family->LabelNames(), values);
                out += ' ' + FormatNumber(series.value) + '\n';
                return;
            }
            const auto& bounds = family->Bounds();
            std::uint64_t cumulative = 0;
            // Goes one step past the bounds for the "+Inf" bucket. Buckets {2, 3, 1} are written
            // as 2, 5 and 6, and the last equals _count because both come from the same snapshot.
            for (std::size_t i = 0; i <= bounds.size(); ++i) {
                cumulative += series.histogram.buckets[i];
                out += name + "_bucket";
                AppendLabels(out, family->LabelNames(), values, "le",
                             i < bounds.size() ? FormatNumber(bounds[i]) : "+Inf");
                out += ' ' + std::to_string(cumulative) + '\n';
            }
            out += name + "_sum";
            AppendLabels(out, family->LabelNames(), values);
            out += ' ' + FormatNumber(series.histogram.sum) + '\n';
            out += name + "_count";
            AppendLabels(out, family->LabelNames(), values);
            out += ' ' + std::to_string(series.histogram.count) + '\n';
        });
    }
    return out;
}

}  // namespace server::monitor
