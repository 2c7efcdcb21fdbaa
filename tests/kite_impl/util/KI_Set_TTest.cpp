#include "kite_impl/util/KI_Set_T.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Item;
using Set = kite_impl::util::KI_Set_T<Item>;

struct Item {
    int key = 0;
    int seq = 0;
    Set* node = nullptr;  // the node that holds this item, kept up to date through `swapped`
};

Set* newHeader(bool track) {
    Set* h = Set::take();
    h->lt = [](Item* a, Item* b) { return a->key < b->key; };
    if (track)
        h->swapped = [](Item* upper, Item* lower) {
            // upper now sits in the node that held lower, and the other way round
            std::swap(upper->node, lower->node);
        };
    return h;
}

void inorder(Set* n, std::vector<Item*>& out) {
    if (!n) return;
    inorder(n->prev, out);
    out.push_back(n->data);
    inorder(n->next, out);
}

// Black height of the subtree, after checking colours, red children and parent links.
int checkNode(Set* n, Set* parent, std::string& err) {
    if (!n) return 1;
    if (n->parent != parent) err = "parent link";
    if (n->colour != 0 && n->colour != 1) err = "colour " + std::to_string(n->colour);
    if (n->colour == 0 && ((n->prev && n->prev->colour == 0) || (n->next && n->next->colour == 0))) err = "red red";
    const int l = checkNode(n->prev, n, err);
    const int r = checkNode(n->next, n, err);
    if (l != r) err = "black height";
    return l + n->colour;
}

std::string invariants(Set* h) {
    std::string err;
    if (h->parent && h->parent->colour != 1) err = "red root";
    checkNode(h->parent, nullptr, err);
    return err;
}

// Leaves first, prev side first; every node goes back to the free list, then the header.
void drain(Set* h, std::vector<Item*>* visited = nullptr) {
    Set* cur = h->parent;
    while (cur) {
        if (cur->prev) {
            cur = cur->prev;
            continue;
        }
        if (cur->next) {
            cur = cur->next;
            continue;
        }
        if (visited) visited->push_back(cur->data);
        Set* up = cur->parent;
        if (up) {
            if (up->prev == cur)
                up->prev = nullptr;
            else
                up->next = nullptr;
        }
        Set::release(cur);
        cur = up;
    }
    h->parent = nullptr;
    Set::release(h);
}

}  // namespace

TEST(KI_Set_T, InsertShapes) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        bool tryInsert;
    };
    const Case cases[] = {{"ascending insert", {1, 2, 3}, false},
                          {"ascending try_insert", {1, 2, 3}, true},
                          {"descending insert", {3, 2, 1}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Item> items(c.keys.size());
        Set* h = newHeader(false);
        EXPECT_TRUE(h->empty());
        for (size_t i = 0; i < items.size(); ++i) {
            items[i].key = c.keys[i];
            Set* n = c.tryInsert ? h->try_insert(&items[i]) : h->insert(&items[i]);
            EXPECT_EQ(n->data, &items[i]);
            if (i == 0) {
                EXPECT_EQ(h->parent, n);
                EXPECT_EQ(n->colour, 1);
            }
        }
        Set* root = h->parent;
        EXPECT_EQ(root->data->key, 2);
        EXPECT_EQ(root->colour, 1);
        EXPECT_EQ(root->prev->colour, 1);
        EXPECT_EQ(root->next->colour, 1);
        EXPECT_EQ(invariants(h), "");
        drain(h);
    }
}

TEST(KI_Set_T, EqualElements) {
    std::vector<Item> items(5);
    Set* h = newHeader(false);
    for (int i = 0; i < 5; ++i) {
        items[size_t(i)].key = 7;
        items[size_t(i)].seq = i;
        h->insert(&items[size_t(i)]);
    }
    std::vector<Item*> order;
    inorder(h->parent, order);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(order[size_t(i)]->seq, i);

    Item probe{7, 99};
    Set* pool = Set::ki_pool;
    Set* existing = h->try_insert(&probe);
    EXPECT_EQ(existing->data->key, 7);
    EXPECT_NE(existing->data, &probe);
    EXPECT_EQ(Set::ki_pool, pool);
    EXPECT_NE(h->find_weak(&probe), nullptr);
    EXPECT_EQ(h->find(&probe), nullptr);
    EXPECT_EQ(h->find(&items[3])->data, &items[3]);
    EXPECT_THROW(h->remove(&probe), runtime::Exception);
    drain(h);
}

TEST(KI_Set_T, RemovalsSwapsAndReuse) {
    std::vector<Item> items(3);
    Set* h = newHeader(true);
    for (int i = 0; i < 3; ++i) {
        items[size_t(i)].key = i + 1;
        items[size_t(i)].node = h->insert(&items[size_t(i)]);
    }
    static std::vector<std::pair<int, int>> swaps;
    h->swapped = [](Item* upper, Item* lower) {
        swaps.emplace_back(upper->key, lower->key);
        std::swap(upper->node, lower->node);
    };
    // A black leaf with a black sibling: parent stays black, sibling turns red.
    h->remove_node(items[0].node);
    EXPECT_TRUE(swaps.empty());
    EXPECT_EQ(h->parent->colour, 1);
    EXPECT_EQ(h->parent->next->colour, 0);
    EXPECT_EQ(invariants(h), "");
    // The released node is the next one taken, with every link cleared.
    Set* released = Set::ki_pool;
    EXPECT_EQ(released->data, nullptr);
    EXPECT_EQ(released->lt, nullptr);
    items[0].node = h->insert(&items[0]);
    EXPECT_EQ(items[0].node, released);

    // A node with two children: the successor's element moves up and its node is released.
    Set* rootNode = items[1].node;
    ASSERT_EQ(h->parent, rootNode);
    Set* successorNode = items[2].node;
    h->remove_node(rootNode);
    EXPECT_EQ(swaps, (std::vector<std::pair<int, int>>{{3, 2}}));
    EXPECT_EQ(rootNode->data, &items[2]);
    EXPECT_EQ(items[2].node, rootNode);
    EXPECT_EQ(Set::ki_pool, successorNode);
    EXPECT_EQ(invariants(h), "");

    h->remove(&items[2]);
    h->remove(&items[0]);
    EXPECT_TRUE(h->empty());
    EXPECT_THROW(Set::release(Set::ki_pool), runtime::Exception);
    drain(h);
}

TEST(KI_Set_T, DrainVisitsChildrenBeforeParents) {
    std::vector<Item> items(3);
    Set* h = newHeader(false);
    for (int i = 0; i < 3; ++i) {
        items[size_t(i)].key = i + 1;
        h->insert(&items[size_t(i)]);
    }
    std::vector<Item*> visited;
    drain(h, &visited);
    EXPECT_EQ(visited, (std::vector<Item*>{&items[0], &items[2], &items[1]}));
}

TEST(KI_Set_T, RandomInsertsAndRemovalsAgainstAMultiset) {
    std::mt19937 rng(20261212);
    std::vector<std::unique_ptr<Item>> live;
    std::multiset<std::pair<int, int>> model;  // (key, insertion order): equal keys keep insertion order
    Set* h = newHeader(true);
    int seq = 0;
    for (int op = 0; op < 10000; ++op) {
        const bool doInsert = live.empty() || std::uniform_int_distribution<int>(0, 99)(rng) < 55;
        if (doInsert) {
            auto it = std::make_unique<Item>();
            it->key = std::uniform_int_distribution<int>(0, 300)(rng);
            it->seq = seq++;
            it->node = h->insert(it.get());
            model.emplace(it->key, it->seq);
            live.push_back(std::move(it));
        } else {
            const size_t k = std::uniform_int_distribution<size_t>(0, live.size() - 1)(rng);
            Item* victim = live[k].get();
            ASSERT_EQ(victim->node->data, victim);
            h->remove_node(victim->node);
            model.erase(model.find({victim->key, victim->seq}));
            live[k] = std::move(live.back());
            live.pop_back();
        }
        const std::string err = invariants(h);
        ASSERT_EQ(err, "") << "after operation " << op;
        std::vector<Item*> order;
        inorder(h->parent, order);
        ASSERT_EQ(order.size(), model.size());
        auto m = model.begin();
        for (Item* i : order) {
            ASSERT_EQ(std::make_pair(i->key, i->seq), *m) << "after operation " << op;
            ASSERT_EQ(i->node->data, i);
            ++m;
        }
    }
    drain(h);
}
