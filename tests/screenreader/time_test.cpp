// The time as a screen reader tells it: the task clock's seconds in its name, the lesson window's bars as
// progress bars, and the hint, the last minute and the time-out spoken once each, with the focus staying
// where it is.
#include "reader_fixture.h"

using namespace testing_support;

namespace {

using Time = ReaderTest;

// The descriptions that changed, as a screen reader presents them: of the object with the focus.
QStringList spoken(const QJsonArray &events, const QJsonArray &focusPath) {
    QStringList said;
    for (const QJsonValue &e : events) {
        const QJsonObject event = e.toObject();
        if (event.value(QLatin1String("type")) ==
                QLatin1String("object:property-change:accessible-description") &&
            event.value(QLatin1String("path")).toArray() == focusPath)
            said << event.value(QLatin1String("description")).toString();
    }
    return said;
}

TEST_F(Time, TheTaskClockIsReadAndItsTurnsAreSpokenOnceWithoutMovingTheFocus) {
    config.switchValue(5, 1).task(1, 1, 5, 70); // a hint after 5 seconds, 70 seconds in all
    Zorvik &z = start();
    ScreenReader &r = reader(); // before the window opens, as a screen reader runs
    z.mnu_Wyprosi_Click();
    Zorvik_n &n = tasks();
    showActive(n);
    const std::vector<QJsonObject> clocks = findAll(r.tree(), [](const QJsonObject &node) {
        return node.value(QLatin1String("name")).toString().startsWith(QStringLiteral("Оставащо време"));
    });
    ASSERT_EQ(clocks.size(), 1u);
    const QJsonArray clockPath = clocks.front().value(QLatin1String("path")).toArray();
    const auto clockName = [&] {
        return r.ask({{"cmd", "node"}, {"path", clockPath}})
            .value(QLatin1String("node"))
            .toObject()
            .value(QLatin1String("name"))
            .toString();
    };

    // Keys first (the focus moves), then ticks; the clock's name after them, and what the screen reader
    // says meanwhile.
    const struct {
        QStringList keys;
        const char *focus; // role
        int ticks;
        const char *clock;
        QStringList said;
    } turns[] = {
        {{}, "list", 5, "Оставащо време: 69 секунди", {}},
        {{}, "list", 40, "Оставащо време: 65 секунди", {"Имате достъп до допълнително упътване за въпроса"}},
        {{"Tab"}, "text", 60, "Оставащо време: 59 секунди", {"Остава една минута"}},
        {{"shift+Tab", "Down"}, "list item", 20, "Оставащо време: 57 секунди", {}},
        {{"Up"},
         "list item",
         600,
         "Оставащо време: Времето изтече",
         {"Времето изтече. Полето за отговор е заключено."}},
        {{}, "list item", 10, "Оставащо време: Времето изтече", {}}};
    for (const auto &turn : turns) {
        SCOPED_TRACE(turn.clock);
        if (!turn.keys.isEmpty())
            r.keys(turn.keys);
        const QJsonObject focus = r.focus();
        ASSERT_EQ(focus.value(QLatin1String("role")).toString(), QString::fromUtf8(turn.focus));
        const QJsonArray focusPath = focus.value(QLatin1String("path")).toArray();
        tick(turn.ticks);
        EXPECT_EQ(spoken(r.events(), focusPath), turn.said);
        EXPECT_EQ(clockName(), QString::fromUtf8(turn.clock));
        EXPECT_EQ(r.focus().value(QLatin1String("path")).toArray(), focusPath) << "the focus stays";
    }
    EXPECT_TRUE(n.Text_Un[0]->isReadOnly());
    EXPECT_EQ(n.Current_Task, 1);
}

TEST_F(Time, TheLessonWindowsBarsAreProgressBarsWithTheirValues) {
    config.switchValue(13, 1).switchValue(17, 1).switchValue(18, 0); // each choice: the entry's full time
    Zorvik &z = start();
    f.run().zorvik_Glos().Wremena[2]->setItem(1, QStringLiteral("20"));
    showActive(z);
    ScreenReader &r = reader();
    const auto bar = [&](const char *name) {
        return find(r.tree(), QStringLiteral("progress bar"), QString::fromUtf8(name));
    };
    QJsonObject time = bar("Лента на времето"), plan = bar("Лента на плана");
    ASSERT_FALSE(time.isEmpty());
    ASSERT_FALSE(plan.isEmpty());
    EXPECT_EQ(plan.value(QLatin1String("value")).toDouble(), 0);
    EXPECT_EQ(plan.value(QLatin1String("max")).toDouble(), z.Plan_Points);

    z.shownPlan()->select(0);
    const int seconds = z.Band_Seconds;
    ASSERT_EQ(seconds, 20);
    r.events();
    z.Timer1->tick(); // a tenth of a second: nothing yet
    for (int i = 0; i < 9; ++i)
        z.Timer1->tick();
    const QJsonArray events = r.events();
    time = bar("Лента на времето");
    EXPECT_EQ(time.value(QLatin1String("value")).toDouble(), seconds - 1);
    EXPECT_EQ(time.value(QLatin1String("max")).toDouble(), seconds);
    EXPECT_EQ(time.value(QLatin1String("min")).toDouble(), 0);
    int changes = 0;
    for (const QJsonValue &e : events)
        changes += e.toObject().value(QLatin1String("type")) ==
                       QLatin1String("object:property-change:accessible-value") &&
                   e.toObject().value(QLatin1String("name")) == QStringLiteral("Лента на времето");
    EXPECT_EQ(changes, 1) << "one second, one change";

    for (int i = 0; i < 10 * seconds; ++i)
        z.Timer1->tick();
    EXPECT_EQ(bar("Лента на времето").value(QLatin1String("value")).toDouble(), 0);
    EXPECT_EQ(bar("Лента на плана").value(QLatin1String("value")).toDouble(), 1) << "one entry completed";
}

} // namespace
