#include "kite/dynamics/Arbiter.h"

#include <gtest/gtest.h>

#include "KiteWorld.h"
#include "kite/dynamics/ArbiterList.h"
#include "kite/dynamics/ArbiterType.h"
#include "kite/dynamics/Contact.h"
#include "kite/dynamics/ContactList.h"
#include "kite_impl/dynamics/KI_ColArbiter.h"

using kite_impl::dynamics::KI_Arbiter;
using kite_impl::dynamics::KI_Contact;
using kite_impl::dynamics::KI_SensorArbiter;

// Three sensor arbiters between two circles, listed in order, the middle one inactive. The views
// the records make live as long as the records: they are released with them here.
struct ThreeArbiters : ::testing::Test {
    runtime::Ref<kite::shape::Circle> a = kitetest::circle(1), b = kitetest::circle(1);
    KI_SensorArbiter recs[3];
    kite_impl::util::ZNPList_T<KI_Arbiter> list;
    void SetUp() override {
        for (int i = 2; i >= 0; --i) {
            recs[i].ws1 = b->ki_inner;  // the lower id is printed first whatever the order
            recs[i].ws2 = a->ki_inner;
            recs[i].active = i != 1;
            recs[i].immState = i == 0 ? 5 : 1;
            list.add(&recs[i]);
        }
    }
    void TearDown() override {
        list.clear();
        for (auto& r : recs)
            if (r.outer) r.outer->release();
    }
};

TEST_F(ThreeArbiters, ListCountsActiveArbitersOnly) {
    auto view = kite_impl::util::KI_ArbiterList::get(&list, true);
    EXPECT_EQ(view->get_length(), 2);
    EXPECT_EQ(view->at(1)->ki_inner, &recs[2]);
    EXPECT_EQ(view->at(0)->ki_inner, &recs[0]);
    EXPECT_EQ(view->at(0).get(), recs[0].wrapper().get());  // one view per record
    const std::string pair = "(Circle#" + std::to_string(a->get_id()) + "|Circle#" + std::to_string(b->get_id()) + ")";
    EXPECT_EQ(view->toString(), "[SensorArbiter" + pair + "<-ACCEPT,SensorArbiter" + pair + "<-ACCEPT_ONCE]");
    recs[0].cleared = true;
    EXPECT_EQ(view->at(0)->toString(), "SensorArbiter(object-pooled)");
    recs[2].active = false;
    list.modified = true;  // the engine reports its change; the cached length follows
    EXPECT_EQ(view->get_length(), 1);
}

TEST(Contact, PooledTextAndArbiterTypes) {
    kite_impl::dynamics::KI_Contact rec;
    auto view = rec.wrapper();
    EXPECT_EQ(view->toString(), "{object-pooled}");
    view->release();  // the record's own reference
    EXPECT_EQ(kite::dynamics::ArbiterType::get_FLUID()->toString(), "FLUID");
    EXPECT_EQ(runtime::make<kite::dynamics::ArbiterType>()->toString(), "");
}

TEST(ContactList, CountsContactsOfActiveArbitersOnly) {
    kite_impl::dynamics::KI_ColArbiter arb;
    arb.active = true;
    auto list = runtime::make<kite::dynamics::ContactList>();
    kite_impl::dynamics::KI_Contact cs[3];
    KI_Contact* head = list->ki_inner->inner;
    for (int i = 2; i >= 0; --i) {
        cs[i].arbiter = &arb;
        cs[i].active = i != 1;
        cs[i].next = head->next;
        head->next = &cs[i];
    }
    head->modified = true;
    EXPECT_EQ(list->get_length(), 2);
    EXPECT_EQ(list->at(1)->ki_inner, &cs[2]);
    EXPECT_EQ(list->toString(), "[{Contact},{Contact}]");
    arb.active = false;
    head->modified = true;
    EXPECT_EQ(list->get_length(), 0);
    head->next = nullptr;
    for (auto& c : cs)
        if (c.outer) c.outer->release();
}
