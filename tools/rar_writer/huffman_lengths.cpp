/*
 * Gives each used symbol its depth in a Huffman tree built with a min-priority queue over the
 * nonzero frequencies. When the deepest leaf is deeper than maxBits, every weight is halved,
 * rounding up, and the tree is built again until it fits.
 */
#include "huffman_lengths.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <utility>

namespace rartest {

std::vector<std::uint8_t> huffmanLengths(const std::uint32_t* frequencies, int count, int maxBits) {
    std::vector<std::uint8_t> lengths(static_cast<std::size_t>(count), 0);
    std::vector<std::uint64_t> weight;
    std::vector<int> symbol;
    for (int s = 0; s < count; ++s) {
        if (frequencies[s] == 0) continue;
        weight.push_back(frequencies[s]);
        symbol.push_back(s);
    }
    if (symbol.empty()) return lengths;
    if (symbol.size() == 1) {
        lengths[static_cast<std::size_t>(symbol[0])] = 1;
        return lengths;
    }
    // Too deep a tree: flatten the weights and build again.
    for (;;) {
        const std::size_t leaves = weight.size();
        // A tree with n leaves has n - 1 inner nodes; leaves are numbered 0 to n - 1 and inner
        // nodes from n on, in the order they are made.
        std::vector<int> parent(2 * leaves - 1, -1);
        using Node = std::pair<std::uint64_t, int>;
        // With std::greater<> the queue pops the lightest node first, and the lower index on equal
        // weights.
        std::priority_queue<Node, std::vector<Node>, std::greater<>> queue;
        for (std::size_t i = 0; i < leaves; ++i) queue.emplace(weight[i], static_cast<int>(i));
        int next = static_cast<int>(leaves);
        while (queue.size() > 1) {
            Node a = queue.top();
            queue.pop();
            Node b = queue.top();
            queue.pop();
            parent[static_cast<std::size_t>(a.second)] = next;
            parent[static_cast<std::size_t>(b.second)] = next;
            queue.emplace(a.first + b.first, next++);
        }
        // Parents are numbered after their children, so depths fill in from the root down.
        std::vector<int> depth(parent.size(), 0);
        // The root is node next - 1, at depth 0. Every parent has a higher number than its
        // children, so counting down sets a parent's depth before its children need it.
        for (int n = next - 2; n >= 0; --n) depth[static_cast<std::size_t>(n)] = depth[static_cast<std::size_t>(parent[static_cast<std::size_t>(n)])] + 1;
        int deepest = *std::max_element(depth.begin(), depth.begin() + static_cast<std::ptrdiff_t>(leaves));
        if (deepest <= maxBits) {
            for (std::size_t i = 0; i < leaves; ++i)
                lengths[static_cast<std::size_t>(symbol[i])] = static_cast<std::uint8_t>(depth[i]);
            return lengths;
        }
        // Rounding up keeps each weight at least 1 while narrowing the gaps: 1000 and 1 become 500
        // and 1, then 250 and 1, flattening the tree.
        for (auto& w : weight) w = (w + 1) / 2;
    }
}

}  // namespace rartest
