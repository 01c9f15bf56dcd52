// Prints each benchmark's time as a multiple of its baseline's, from one Google Benchmark JSON report and a table of
// targets ([{"name", "baseline", "target"}]; a baseline may be a list of benchmarks whose times are added up, and an
// optional "scale" multiplies it, so that a run on ten times the data can be held against ten times a smaller run).
// With repetitions the median aggregate stands for a benchmark, otherwise its single run. Times on these machines are
// noisy, so a missed target is printed as "over" and is not a failure: the exit status is non-zero only when an input
// is malformed.
//
// Given a growth table too ([{"name", "benchmark", "sizes"}]: one benchmark run at rising sizes) and a report path, it
// also writes the report in Markdown: the ratios as printed, then each benchmark's time at every size and how much it
// grew from the size before, per tenfold (a time that grows with its input grows tenfold).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// A malformed input: the message names the file and the entry.
struct BadInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Target {
    std::string name;
    std::vector<std::string> baseline;
    double scale = 1;
    double target;
};

// What the report says about one benchmark.
struct Measurement {
    std::optional<double> median;  // the "median" aggregate, in nanoseconds
    std::vector<double> runs;      // single runs, in nanoseconds
    std::string error;             // set when the benchmark reported an error instead of a time
};

json ReadJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw BadInput(path + ": cannot be read");
    try {
        return json::parse(in);
    } catch (const json::parse_error& e) {
        throw BadInput(path + ": not valid JSON: " + e.what());
    }
}

double Nanoseconds(const json& entry, const std::string& where) {
    static const std::map<std::string, double> kUnits = {{"ns", 1}, {"us", 1e3}, {"ms", 1e6}, {"s", 1e9}};
    // CPU time rather than wall time: a run that was descheduled on a busy machine should not look slow.
    const json* time = entry.contains("cpu_time") ? &entry["cpu_time"] : nullptr;
    if (!time || !time->is_number()) throw BadInput(where + ": no numeric cpu_time");
    const std::string unit = entry.value("time_unit", std::string("ns"));
    auto scale = kUnits.find(unit);
    if (scale == kUnits.end()) throw BadInput(where + ": unknown time_unit \"" + unit + "\"");
    return time->get<double>() * scale->second;
}

std::string Text(const json& entry, const char* field, const std::string& where) {
    auto it = entry.find(field);
    if (it == entry.end() || !it->is_string()) throw BadInput(where + ": \"" + field + "\" must be a string");
    return it->get<std::string>();
}

std::map<std::string, Measurement> ReadResults(const std::string& path) {
    const json report = ReadJson(path);
    if (!report.is_object() || !report.contains("benchmarks") || !report["benchmarks"].is_array())
        throw BadInput(path + ": no \"benchmarks\" array");
    std::map<std::string, Measurement> results;
    size_t index = 0;
    for (const json& entry : report["benchmarks"]) {
        const std::string where = path + ": benchmarks[" + std::to_string(index++) + "]";
        if (!entry.is_object()) throw BadInput(where + ": not an object");
        try {
            const std::string name = Text(entry, "name", where);
            // Aggregates are named "<run>_median" and so on; run_name is the benchmark they summarise.
            const std::string run = entry.contains("run_name") ? Text(entry, "run_name", where) : name;
            Measurement& m = results[run];
            if (entry.value("error_occurred", false)) {
                m.error = entry.value("error_message", std::string("failed"));
                continue;
            }
            const std::string type = entry.value("run_type", std::string("iteration"));
            if (type == "aggregate") {
                if (entry.value("aggregate_name", std::string()) == "median") m.median = Nanoseconds(entry, where);
            } else {
                m.runs.push_back(Nanoseconds(entry, where));
            }
        } catch (const json::exception& e) {  // an optional field of the wrong type
            throw BadInput(where + ": " + e.what());
        }
    }
    return results;
}

std::vector<Target> ReadTargets(const std::string& path) {
    const json table = ReadJson(path);
    if (!table.is_array()) throw BadInput(path + ": must be an array of {\"name\", \"baseline\", \"target\"}");
    std::vector<Target> targets;
    size_t index = 0;
    for (const json& entry : table) {
        const std::string where = path + ": [" + std::to_string(index++) + "]";
        if (!entry.is_object()) throw BadInput(where + ": not an object");
        Target t;
        t.name = Text(entry, "name", where);
        const json* baseline = entry.contains("baseline") ? &entry["baseline"] : nullptr;
        if (baseline && baseline->is_string()) {
            t.baseline.push_back(baseline->get<std::string>());
        } else if (baseline && baseline->is_array() && !baseline->empty()) {
            for (const json& part : *baseline) {
                if (!part.is_string()) throw BadInput(where + ": every part of \"baseline\" must be a string");
                t.baseline.push_back(part.get<std::string>());
            }
        } else {
            throw BadInput(where + ": \"baseline\" must be a name or a non-empty list of names");
        }
        auto positive = [&](const char* field, bool required, double fallback) {
            const json* number = entry.contains(field) ? &entry[field] : nullptr;
            if (!number && !required) return fallback;
            if (!number || !number->is_number() || !(number->get<double>() > 0))
                throw BadInput(where + ": \"" + field + "\" must be a positive number");
            return number->get<double>();
        };
        t.scale = positive("scale", false, 1);
        t.target = positive("target", true, 0);
        targets.push_back(std::move(t));
    }
    return targets;
}

struct Growth {
    std::string name;
    std::string benchmark;
    std::vector<int64_t> sizes;
};

std::vector<Growth> ReadGrowth(const std::string& path) {
    const json table = ReadJson(path);
    if (!table.is_array()) throw BadInput(path + ": must be an array of {\"name\", \"benchmark\", \"sizes\"}");
    std::vector<Growth> growths;
    size_t index = 0;
    for (const json& entry : table) {
        const std::string where = path + ": [" + std::to_string(index++) + "]";
        if (!entry.is_object()) throw BadInput(where + ": not an object");
        Growth g{Text(entry, "name", where), Text(entry, "benchmark", where), {}};
        const json* sizes = entry.contains("sizes") ? &entry["sizes"] : nullptr;
        if (!sizes || !sizes->is_array() || sizes->size() < 2)
            throw BadInput(where + ": \"sizes\" must list at least two sizes");
        for (const json& size : *sizes) {
            if (!size.is_number_integer() || size.get<int64_t>() <= 0 || (!g.sizes.empty() && size <= g.sizes.back()))
                throw BadInput(where + ": \"sizes\" must be rising positive whole numbers");
            g.sizes.push_back(size.get<int64_t>());
        }
        growths.push_back(std::move(g));
    }
    return growths;
}

// The time standing for a benchmark, or why there is none.
std::optional<double> TimeOf(const std::map<std::string, Measurement>& results, const std::string& name,
                             std::string& why) {
    auto it = results.find(name);
    if (it == results.end()) {
        why = "missing";
        return std::nullopt;
    }
    const Measurement& m = it->second;
    if (!m.error.empty()) {
        why = "error: " + m.error;
        return std::nullopt;
    }
    if (m.median) return m.median;
    if (m.runs.empty()) {
        why = "missing";
        return std::nullopt;
    }
    // Repeated runs without aggregates: take their median ourselves.
    std::vector<double> runs = m.runs;
    std::sort(runs.begin(), runs.end());
    const size_t mid = runs.size() / 2;
    return runs.size() % 2 ? runs[mid] : (runs[mid - 1] + runs[mid]) / 2;
}

// One number as text, in a printf format: "%.2f" for ratios and targets, "%g" for a scale as the table writes it.
std::string Format(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A time in the unit that keeps it readable.
std::string Duration(double nanoseconds) {
    if (nanoseconds >= 1e9) return Format("%.2f s", nanoseconds / 1e9);
    if (nanoseconds >= 1e6) return Format("%.2f ms", nanoseconds / 1e6);
    if (nanoseconds >= 1e3) return Format("%.2f us", nanoseconds / 1e3);
    return Format("%.0f ns", nanoseconds);
}

// 100000 as "100,000".
std::string Grouped(int64_t n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string MarkdownTable(const std::vector<std::vector<std::string>>& rows) {
    std::string out;
    for (size_t r = 0; r < rows.size(); ++r) {
        out += "|";
        for (const std::string& cell : rows[r]) out += " " + cell + " |";
        out += "\n";
        if (r == 0) {
            out += "|";
            for (size_t i = 0; i < rows[r].size(); ++i) out += " --- |";
            out += "\n";
        }
    }
    return out;
}

// Each size's time and its growth from the size before, scaled to a tenfold step.
std::vector<std::vector<std::string>> GrowthRows(const std::map<std::string, Measurement>& results,
                                                 const std::vector<Growth>& growths) {
    std::vector<std::vector<std::string>> rows = {{"measure", "benchmark", "entries", "time", "growth per x10"}};
    for (const Growth& g : growths) {
        std::optional<double> before;
        for (size_t i = 0; i < g.sizes.size(); ++i) {
            const std::string name = g.benchmark + "/" + std::to_string(g.sizes[i]);
            std::string why;
            const std::optional<double> time = TimeOf(results, name, why);
            std::string growth = "-";
            if (time && before && *before > 0) {
                const double steps = std::log10(static_cast<double>(g.sizes[i]) / static_cast<double>(g.sizes[i - 1]));
                growth = Format("%.1f", std::pow(*time / *before, 1 / steps));
            }
            rows.push_back({g.name, name, Grouped(g.sizes[i]), time ? Duration(*time) : why, growth});
            before = time;
        }
    }
    return rows;
}

void PrintTable(const std::vector<std::vector<std::string>>& rows) {
    std::vector<size_t> widths;
    for (const auto& row : rows)
        for (size_t i = 0; i < row.size(); ++i) {
            if (widths.size() <= i) widths.push_back(0);
            widths[i] = std::max(widths[i], row[i].size());
        }
    for (const auto& row : rows) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i) {
            line += row[i];
            if (i + 1 < row.size()) line += std::string(widths[i] - row[i].size() + 2, ' ');
        }
        std::printf("%s\n", line.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: %s RESULTS.json RATIOS.json [GROWTH.json REPORT.md]\n", argv[0]);
        return 2;
    }
    try {
        const auto results = ReadResults(argv[1]);
        const auto targets = ReadTargets(argv[2]);
        std::vector<std::vector<std::string>> rows = {{"benchmark", "baseline", "ratio", "target", "ok"}};
        for (const Target& t : targets) {
            std::string baselineName, why;
            double baseline = 0;
            bool baselineComplete = true;
            for (const std::string& part : t.baseline) {
                baselineName += (baselineName.empty() ? "" : " + ") + part;
                std::optional<double> time = TimeOf(results, part, why);
                baselineComplete = baselineComplete && time.has_value();
                baseline += time.value_or(0);
            }
            if (t.scale != 1) {
                if (t.baseline.size() > 1) baselineName = "(" + baselineName + ")";
                baselineName = Format("%g", t.scale) + " x " + baselineName;
                baseline *= t.scale;
            }
            std::optional<double> measured = TimeOf(results, t.name, why);
            std::string ratio = "-", verdict = why;
            if (measured && baselineComplete && baseline > 0) {
                const double r = *measured / baseline;
                ratio = Format("%.2f", r);
                verdict = r <= t.target ? "ok" : "over";
            } else if (measured && baselineComplete) {
                verdict = "baseline took no time";
            }
            rows.push_back({t.name, baselineName, ratio, Format("%.2f", t.target), verdict});
        }
        PrintTable(rows);
        if (argc == 5) {
            const auto growth = GrowthRows(results, ReadGrowth(argv[3]));
            rows[0].back() = "holds";
            const std::string report = "# Benchmarks\n\nMedian CPU times of " + std::string(argv[1]) +
                                       ".\n\n## Ratios\n\n" + MarkdownTable(rows) +
                                       "\n## Growth from 100 to 100,000 entries\n\n" + MarkdownTable(growth);
            std::ofstream out(argv[4]);
            if (!(out << report)) throw BadInput(std::string(argv[4]) + ": cannot be written");
            std::printf("\n");
            PrintTable(growth);
        }
    } catch (const BadInput& e) {
        std::fprintf(stderr, "bench_ratios: %s\n", e.what());
        return 1;
    }
    return 0;
}
