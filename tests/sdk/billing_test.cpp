// Google Play billing of one order at a time: the store set up once per
// process, the product looked up, the receipt saved before its delivery, and
// every failure releasing the order with what the player sees.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "data/ZRSqlite.h"
#include "engine/prefs.h"
#include "framework/ZRUtilPlatform.h"
#include "sdk/OutsideServices.h"
#include "sdk/OverseaSDK.h"
#include "tests/support/config_db.h"
#include "tests/ui/dialog_fixture.h"
#include "ui/alerts/AlertBox.h"
#include "ui/alerts/AlertWidgets.h"

namespace {

using outside::Outside;

// Each test plays the store by hand: Pay opens an order, a call on billing answers it, and the
// helpers then read the open order, the alert, the saved text and the number of deliveries.
class BillingTest : public testing_support::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The table holds this one row. The test of a second Pay compares the alert with the same
        // words, so both strings have to change together.
        testing_support::OpenConfigDb(device_root / "config.sqlite",
                                      {{"t_language_common", {"key", "name"}, {{"1191", "订单处理中，请稍候"}}}});
    }
    void TearDown() override {
        // Tear-down runs in the reverse order of SetUp: the config database goes first, then the
        // base fixture.
        ZRSqlite::inst().Destroy();
        DialogTest::TearDown();
    }
    // The default "g2" is the middle one of the three goods Pay offers, so a purchase that simply
    // took the first or the last would show. The other values come back in the saved JSON that the
    // first test compares.
    static GoogleOrderInfo Order(const std::string& goodsId = "g2") {
        GoogleOrderInfo o;
        o.areaId = "12";
        o.uid = "10001";
        o.pid = "p-77";
        o.product = "zr_test";
        o.gameOrderId = "o-1";
        o.goodsId = goodsId;
        o.goodsPrice = 4.99;
        return o;
    }
    // The callback reads the saved text while the delivery is running. A receipt written only
    // after the delivery would therefore leave seenAtDelivery empty, which a look at the
    // preferences after the test could not tell.
    void Pay(const std::string& goodsId = "g2") {
        OverseaPayGoogle::Pay({"g1", "g2", "g3"}, Order(goodsId), [this] {
            seenAtDelivery = eng::Prefs::get_text(OverseaPayGoogle::kSavedGoodsInfo, "");
            ++delivered;
        });
    }
    static bool OrderOpen() { return OverseaPayGoogleInternel::inst().orderInfo().has_value(); }
    // Gives "" when there is no box, no label or a box that is not active in the scene. A match
    // with a non-empty text thus also proves that the alert is on screen.
    static std::string AlertText() {
        AlertBox* box = AlertBox::GetInstance();
        return box && box->labelContent && box->owner().active_in_hierarchy() ? box->labelContent->text : "";
    }
    static std::string Saved() { return eng::Prefs::get_text(OverseaPayGoogle::kSavedGoodsInfo, ""); }

    // Bound when the fixture is constructed, before SetUp runs, so the tests rely on the set
    // behind Outside() staying the same object until the test ends.
    outside::Billing& billing = Outside().billing;
    std::string seenAtDelivery;
    int delivered = 0;
};

TEST_F(BillingTest, APurchaseSavesTheNineKeysBeforeItsDeliveryAndIsConsumed) {
    Pay();
    // The first Pay starts the set-up with the whole list of goods, not just the one ordered. No
    // purchase can be asked for until the store has answered this.
    EXPECT_EQ(billing.lastArgs("Init"),
              (eng::Json{{"productIds", {"g1", "g2", "g3"}}, {"fakeStoreMode", "StandardUser"}}));
    ASSERT_TRUE(billing.FinishInit(true));
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "GOOGLE IAP: OnInitialized: PASS"));
    // The test made no second call to Pay: the success of the set-up itself sends the waiting
    // order to the store.
    EXPECT_EQ(billing.lastArgs("Purchase")["productId"], "g2");
    ASSERT_TRUE(billing.CompletePurchase("rcpt-secret", "tx-1"));
    EXPECT_EQ(delivered, 1);
    // Stops here on an empty text, which would otherwise fail in the parser with a less clear
    // message.
    ASSERT_FALSE(seenAtDelivery.empty());
    const eng::Json stored = eng::json::parse(seenAtDelivery);
    // Comparing the whole object catches an extra key as well as a missing or altered one. The
    // order's fields and the two values of the purchase lie side by side on one level.
    EXPECT_EQ(stored, (eng::Json{{"orderid", "o-1"}, {"areaId", "12"}, {"uid", "10001"}, {"pid", "p-77"},
                                 {"product", "zr_test"}, {"goodsId", "g2"}, {"goodsPrice", 4.99},
                                 {"receipt", "rcpt-secret"}, {"transactionID", "tx-1"}}));
    EXPECT_EQ(stored.size(), 9u);
    EXPECT_TRUE(stored["goodsPrice"].is_number());
    // Consuming by the transaction id is what takes the purchase off the store's pending list, and
    // the order closes in the same answer.
    EXPECT_EQ(billing.lastArgs("Consume")["transactionId"], "tx-1");
    EXPECT_TRUE(billing.pending().empty());
    EXPECT_FALSE(OrderOpen());
    // The receipt belongs in the saved text but in no log line of whatever level, so the entries
    // are all searched.
    for (const auto& e : log->entries()) EXPECT_EQ(e.text.find("rcpt-secret"), std::string::npos) << e.text;
}

TEST_F(BillingTest, ASecondPayWhileAnOrderIsOpenOnlyShowsTheAlert) {
    Pay();
    // Other goods than the first order's, so the later purchase shows which of the two orders
    // survived. The store has not answered yet: an order counts as open from Pay on, not from its
    // purchase.
    Pay("g1");
    EXPECT_EQ(AlertText(), "订单处理中，请稍候");
    EXPECT_EQ(billing.count("Init"), 1u);
    ASSERT_TRUE(billing.FinishInit(true));
    EXPECT_EQ(billing.lastArgs("Purchase")["productId"], "g2") << "the first order stays open";
}

TEST_F(BillingTest, AFailedSetUpReleasesTheOrderAndTheNextPayTriesAgain) {
    Pay();
    ASSERT_TRUE(billing.FailInit("AppNotKnown"));
    EXPECT_EQ(AlertText(), "PAY INIT FAILED: AppNotKnown");
    // If the failure left the order open, the next Pay would only show the alert about an order in
    // progress and never reach the store.
    EXPECT_FALSE(OrderOpen());
    EXPECT_EQ(billing.count("Purchase"), 0u);

    Pay();
    // A failed set-up does not count as done, so Init is called a second time. After a successful
    // one the count stays at 1, as the next tests show.
    EXPECT_EQ(billing.count("Init"), 2u);
    ASSERT_TRUE(billing.FinishInit(true));
    ASSERT_TRUE(billing.CompletePurchase("r-9", "t-9"));
    // One delivery for two calls of Pay: the order that failed is not delivered along with the new
    // one.
    EXPECT_EQ(delivered, 1);
}

TEST_F(BillingTest, AProductTheStoreCannotSellReleasesTheOrderAndTheStoreIsKept) {
    // "g9" is not among the goods handed to the set-up, so the store has no such product. The
    // order can only be refused once the set-up has finished, because the lookup needs the store.
    Pay("g9");
    ASSERT_TRUE(billing.FinishInit(true));
    EXPECT_EQ(AlertText(), "PAY FAILED: PRODUCT ERROR!");
    EXPECT_FALSE(OrderOpen());
    EXPECT_EQ(billing.count("Purchase"), 0u);

    // The second way to be refused: "g3" is in the list but marked as not available. The store is
    // already up, so the order is opened and released within the call to Pay.
    billing.SetAvailable("g3", false);
    Pay("g3");
    EXPECT_FALSE(OrderOpen());
    EXPECT_EQ(billing.count("Purchase"), 0u);

    // Two refused orders have left the store usable: the purchase starts without another
    // FinishInit.
    Pay("g1");
    EXPECT_EQ(billing.count("Init"), 1u) << "set up once per process";
    EXPECT_EQ(billing.lastArgs("Purchase")["productId"], "g1");
}

TEST_F(BillingTest, ACancelledPurchaseToastsItsReasonAndTheNextGoesStraightToTheStore) {
    Pay();
    ASSERT_TRUE(billing.FinishInit(true));
    ASSERT_TRUE(billing.FailPurchase("UserCancelled"));
    // Collects the text of each toast that has a label. Comparing the whole list proves that there
    // is exactly one, not merely that the expected one is among them.
    std::vector<std::string> toasts;
    for (AlertBoxMini* t : AlertBoxMini::Instances())
        if (t->labelText) toasts.push_back(t->labelText->text);
    EXPECT_EQ(toasts, std::vector<std::string>{"PAY FAILED:UserCancelled"});
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "gp.g2"));
    EXPECT_FALSE(OrderOpen());
    // Saving belongs to a completed purchase, so a cancelled one leaves nothing behind that a
    // later step could take for a paid order.
    EXPECT_TRUE(Saved().empty());

    Pay("g1");
    EXPECT_EQ(billing.count("Init"), 1u);
    EXPECT_EQ(billing.lastArgs("Purchase")["productId"], "g1");
}

TEST_F(BillingTest, APurchaseWithNoOpenOrderIsLeftPendingAndNothingIsSaved) {
    // Paying and cancelling is how the test gets a store that is set up while no order is open.
    Pay();
    ASSERT_TRUE(billing.FinishInit(true));
    ASSERT_TRUE(billing.FailPurchase("UserCancelled"));
    // The store hands over an earlier purchase nobody delivered.
    ASSERT_TRUE(billing.DeliverPurchase("g1", "r-old", "t-old"));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "ERROR _gameOrderId==null"));
    // The purchase must stay pending: consuming it without an order to deliver would lose it for
    // the player. The size is asserted first because the next line reads element 0.
    ASSERT_EQ(billing.pending().size(), 1u);
    EXPECT_EQ(billing.pending()[0].transactionId, "t-old");
    EXPECT_EQ(billing.count("Consume"), 0u);
    EXPECT_TRUE(Saved().empty());
    EXPECT_EQ(delivered, 0);
}

// A purchase of other goods left from an earlier run comes with the set-up of
// the next order, before that order's own purchase.
TEST_F(BillingTest, AnEarlierPurchaseOfOtherGoodsStaysWithTheStoreAndTheOrderGetsItsOwn) {
    Pay("g2");
    ASSERT_TRUE(billing.FinishInit(true));
    // An order is open here, but for "g2". A purchase is matched by its goods, so an open order
    // alone is not enough to take it, and the log line is the same as with no order at all.
    ASSERT_TRUE(billing.DeliverPurchase("g1", "r-old", "t-old"));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "ERROR _gameOrderId==null"));
    EXPECT_EQ(billing.count("Consume"), 0u);
    EXPECT_TRUE(Saved().empty());
    EXPECT_EQ(delivered, 0);
    ASSERT_TRUE(OrderOpen()) << "the order waits for its own goods";

    // The foreign purchase has not used up the order: its own purchase still completes and carries
    // its own receipt and transaction id.
    ASSERT_TRUE(billing.CompletePurchase("r-own", "t-own"));
    EXPECT_EQ(delivered, 1);
    const eng::Json stored = eng::json::parse(seenAtDelivery);
    EXPECT_EQ(stored["orderid"], "o-1");
    EXPECT_EQ(stored["goodsId"], "g2");
    EXPECT_EQ(stored["receipt"], "r-own");
    EXPECT_EQ(stored["transactionID"], "t-own");
    EXPECT_EQ(billing.lastArgs("Consume")["transactionId"], "t-own");
    // One consume in all, for "t-own". "t-old" stays on the pending list, where the store can
    // offer it again.
    EXPECT_EQ(billing.count("Consume"), 1u);
    ASSERT_EQ(billing.pending().size(), 1u);
    EXPECT_EQ(billing.pending()[0].transactionId, "t-old");
    EXPECT_FALSE(OrderOpen());
}

// A receipt the preferences cannot keep durably would be lost with the run
// once the store consumed its purchase: the purchase stays with the store, the
// order stays open, nothing is delivered, and the log says why.
TEST_F(BillingTest, AReceiptKeptOnlyInMemoryLeavesThePurchasePendingAndTheOrderOpen) {
    // A folder where the preferences file should be; the data folder itself is usable.
    std::filesystem::create_directories(persistent_root() / eng::Prefs::kFileName / "x");
    // Confirms that the folder had its effect. If the preferences still used a file, the receipt
    // would be saved and the test would examine the wrong path.
    ASSERT_TRUE(eng::Prefs::kept_in_memory());
    Pay();
    ASSERT_TRUE(billing.FinishInit(true));
    // True means the answer reached the game, not that the purchase was consumed; the lines below
    // check that it was not.
    ASSERT_TRUE(billing.CompletePurchase("rcpt-secret", "tx-1"));
    EXPECT_EQ(billing.count("Consume"), 0u);
    ASSERT_EQ(billing.pending().size(), 1u);
    EXPECT_EQ(billing.pending()[0].transactionId, "tx-1");
    // Unlike a failed set-up or a cancelled purchase, this keeps the order open: the player has
    // paid, and the order is needed when the store offers the purchase again.
    EXPECT_TRUE(OrderOpen());
    EXPECT_EQ(delivered, 0);
    EXPECT_TRUE(Saved().empty());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "the receipt of the order o-1 could not be stored: the preferences are "
                                               "kept in memory for this run; the purchase stays with the store"));
    for (const auto& e : log->entries()) EXPECT_EQ(e.text.find("rcpt-secret"), std::string::npos) << e.text;
}

// The same for a write the storage refuses (the file locked by another writer).
TEST_F(BillingTest, AReceiptWhoseWriteFailsLeavesThePurchasePendingAndTheOrderOpen) {
    // The opposite condition to the test before: the preferences have their file, so the failure
    // has to come from the write itself.
    ASSERT_FALSE(eng::Prefs::kept_in_memory());
    sqlite3* other = nullptr;
    const std::string file = (persistent_root() / eng::Prefs::kFileName).string();
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN EXCLUSIVE keeps other connections from writing until this one ends its transaction. It
    // has to be held across CompletePurchase, where the receipt is saved.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Pay();
    ASSERT_TRUE(billing.FinishInit(true));
    ASSERT_TRUE(billing.CompletePurchase("rcpt-secret", "tx-1"));
    // Frees the file before the second delivery below. The transaction wrote nothing, so the
    // rollback changes no data.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(billing.count("Consume"), 0u);
    ASSERT_EQ(billing.pending().size(), 1u);
    EXPECT_TRUE(OrderOpen());
    EXPECT_EQ(delivered, 0);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "the receipt of the order o-1 could not be stored: Could not write the "
                                               "preferences"));
    for (const auto& e : log->entries()) EXPECT_EQ(e.text.find("rcpt-secret"), std::string::npos) << e.text;

    // Once the storage takes it again, the purchase the store offers again completes.
    ASSERT_TRUE(billing.DeliverPurchase("g2", "rcpt-secret", "tx-1"));
    // The same purchase is delivered with no new call to Pay. This works only because the order
    // stayed open; otherwise it would end as a purchase without an order.
    EXPECT_EQ(billing.lastArgs("Consume")["transactionId"], "tx-1");
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(eng::json::parse(Saved())["transactionID"], "tx-1");
    EXPECT_FALSE(OrderOpen());
}

TEST_F(BillingTest, OnlyAndroidPaysThroughGooglePlay) {
    ZRUtilPlatform::SetOSPlatform(ZROSPlatform::IOS);
    try {
        Pay();
        // Reached only if Pay throws nothing. The macro records a failure without throwing, so the
        // handler below cannot swallow it.
        ADD_FAILURE() << "no assertion";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "ASSERT ERROR: error platform");
    }
    // The platform is checked before the order is opened and before the store is called, so the
    // refused call leaves no trace in either.
    EXPECT_FALSE(OrderOpen());
    EXPECT_TRUE(billing.calls().empty());
}

}  // namespace
