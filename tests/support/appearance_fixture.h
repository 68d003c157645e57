#pragma once
// A started lesson with the colour and font dialog opened the way the user opens it, from "Цвят/шрифт".
#include "appearance/Cwiat.h"
#include "fixtures.h"
#include "lesson/Zorvik.h"
#include "tasks/Zorvik_n.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <gtest/gtest.h>

namespace testing_support {

class AppearanceTest : public ::testing::Test {
protected:
    // Switch 7 allows the dialog.
    Zorvik &lesson() {
        if (!started) {
            setSwitches(f.create(), {{7, 1}});
            started = true;
        }
        return f.start().zorvik();
    }
    Zorvik_n &tasks() { return lesson(), f.run().zorvik_n(); }
    ui::Items &appearance() { return *tasks().List_Un[2]; }
    QString item(int k) { return appearance().item(k); }

    // "Цвят/шрифт" of the lesson window; the dialog it shows.
    Cwiat &open() {
        lesson().mnu_Cwqt->trigger();
        dialog = &f.run().cwiat();
        return *dialog;
    }
    // The user moves a slider to a position.
    void slide(int index, int position) { dialog->Slider1[size_t(index)]->setValue(position); }
    // Element e takes the colour red, green, blue through the dialog's controls.
    void mix(int element, int red, int green, int blue) {
        dialog->Option1[size_t(element)]->click();
        slide(0, red);
        slide(1, green);
        slide(2, blue);
    }
    // Lets the event loop's deferred deletions happen, as after any event.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    RunFixture f;
    bool started = false;
    QPointer<Cwiat> dialog;
};

} // namespace testing_support
