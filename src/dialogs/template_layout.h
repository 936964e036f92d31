#pragma once

#include <QSize>
#include <span>

#include "dialogs/dialog_places.h"

namespace pellora {

class DialogUnits;

// A control at its place in a dialog template. A control whose text must show
// whole fits its text; one whose text may be cut (a path that can be of any
// length) keeps its place.
struct Placed {
  QWidget* control;
  Place place;
  bool fit = true;
};

// Lays the controls out in the font's dialog units, grown where a text would
// not fit its place: the units under such a control widen (or heighten)
// evenly and everything beyond them moves along, so the controls keep their
// order, their alignments and their group boxes. The dialog's size follows;
// it is the template's at the least. Gives that size in pixels.
QSize LayOutTemplate(const DialogUnits& du, QSize templateUnits, std::span<const Placed> controls);

// As LayOutTemplate, and fixes the dialog at the size it gives.
void LayOutDialog(QWidget* dialog, const DialogUnits& du, QSize templateUnits,
                  std::initializer_list<Placed> controls);

// The room a control's text needs to show whole, in pixels; an empty size for
// a control that shows no text of its own.
QSize TextRoom(const QWidget* control);

}  // namespace pellora
