#pragma once
// Where the master browser's grid shows a client.
#include "master/frm_video.h"

#include <QAbstractItemModel>
#include <QTableView>

// The grid's row of a client (the table's own order is the database's); -1 when not shown.
inline int gridRowOf(const FrmVideo* browser, const QString& code) {
    const QAbstractItemModel* m = browser->DBGrid1->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->data(m->index(r, 1)).toString() == code)
            return r;
    return -1;
}
