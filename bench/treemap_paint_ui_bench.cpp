// Treemap painting at the result screen's size (1180 × 860): a full paint of the structure
// with about 5,000 laid-out rectangles, and the repaint that follows a hover change (cached
// structure, outlines and hover card). Targets: under 40 ms and under 4 ms.
#include "Views/Kit/Appearance.h"
#include "Views/Kit/DiskTreemap.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using namespace sorvek;

namespace {

constexpr QSize kView(1180, 860);

// 70 folders of 80 files with spread-out sizes and a mix of kinds: the layout's node budget
// is spent before every folder is opened.
NodeRef benchTree() {
    std::mt19937_64 rng(7);
    std::lognormal_distribution<double> size(18.0, 1.6);
    const char* extensions[] = {".mov", ".jpg", ".pdf", ".zip", ".swift", ".dat", ".app", ".md"};
    std::vector<NodeRef> folders;
    for (int f = 0; f < 70; ++f) {
        const std::string dir = "/bench/folder" + std::to_string(f);
        std::vector<NodeRef> files;
        int64_t total = 0;
        for (int i = 0; i < 80; ++i) {
            const std::string name = "item" + std::to_string(i) + extensions[(f + i) % 8];
            const int64_t bytes = int64_t(size(rng)) + 1;
            total += bytes;
            files.push_back(FileNode::make(dir + "/" + name, name, false, bytes));
        }
        folders.push_back(FileNode::make(dir, "folder" + std::to_string(f), true, total, files));
    }
    int64_t total = 0;
    for (const auto& f : folders)
        total += f->size();
    return FileNode::make("/bench", "bench", true, total, folders);
}

struct Counts {
    size_t nodes = 0, drawn = 0;
};

Counts count(const TreemapNode* root) {
    Counts c;
    std::vector<const TreemapNode*> stack{root};
    while (!stack.empty()) {
        const TreemapNode* n = stack.back();
        stack.pop_back();
        ++c.nodes;
        if (n != root && n->rect.width() >= 2 && n->rect.height() >= 2)
            ++c.drawn;
        for (const auto& k : n->children)
            stack.push_back(k.get());
    }
    return c;
}

// The bench tree's map at the screen's size, light and shown.
std::unique_ptr<DiskTreemap> shownMap() {
    auto map = std::make_unique<DiskTreemap>(benchTree());
    Appearance::force(map.get(), ColorScheme::light);
    map->resize(kView);
    map->show();
    return map;
}

void sendMove(QWidget& w, QPointF at) {
    QMouseEvent e(QEvent::MouseMove, at, w.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

void FullStructurePaint(benchmark::State& state) {
    const qreal scale = qreal(state.range(0));
    auto shown = shownMap();
    DiskTreemap& map = *shown;
    QImage img = map.renderStructure(scale); // the view keeps its drawing's buffer
    for (auto _ : state) {
        map.paintStructure(img);
        benchmark::DoNotOptimize(img.constBits());
    }
    const Counts c = count(map.layoutRoot().get());
    state.counters["layoutNodes"] = double(c.nodes);
    state.counters["drawnRects"] = double(c.drawn);
}

void HoverRepaint(benchmark::State& state) {
    const qreal scale = qreal(state.range(0));
    auto shown = shownMap();
    DiskTreemap& map = *shown;
    QImage target(kView * int(scale), QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(scale);
    map.render(&target); // paints and caches the structure
    const TreemapNode* a = map.layoutRoot()->children.front()->children.front().get();
    const TreemapNode* b = map.layoutRoot()->children.back().get();
    bool flip = false;
    const int before = map.structureRenders();
    for (auto _ : state) {
        sendMove(map, (flip ? a : b)->rect.center());
        flip = !flip;
        map.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    if (map.structureRenders() != before)
        state.SkipWithError("hover repainted the structure");
}

} // namespace

BENCHMARK(FullStructurePaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(HoverRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
