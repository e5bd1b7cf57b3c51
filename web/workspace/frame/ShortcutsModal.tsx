import './ShortcutsModal.css';
import { Fragment, useCallback } from 'react';
import { ModalDialog } from '../../canvas/dialog/ModalDialog';
import { useDialogEscape } from '../../canvas/dialog/useDialogEscape';
import { useEditor, useUi } from '../../canvas/editor/EditorContext';
import { useI18n } from '../../i18n';
import { shortcutGroups } from './shortcutGroups';

const SHORTCUTS_PARTS = {
  head: 'qv-shortcuts__header',
  title: 'qv-shortcuts__title',
  body: 'qv-shortcuts__body',
  foot: 'qv-shortcuts__footer',
  hint: 'qv-shortcuts__foot-hint',
};

/** Always in the tree; it draws itself while the interface state has it open. */
export function ShortcutsModal() {
  const { t } = useI18n();
  const editor = useEditor();
  const open = useUi((s) => s.shortcutsOpen);
  const onClose = useCallback(() => editor.ui.getState().close('shortcuts'), [editor]);

  // Ahead of every other key handler, so Escape closes the help and does nothing else.
  useDialogEscape(open, onClose, 'first');

  if (!open) return null;
  return (
    <ModalDialog
      className="qv-shortcuts"
      parts={SHORTCUTS_PARTS}
      title={t('shortcuts.title')}
      closeLabel={t('common.close')}
      closeGlyph="✕"
      onClose={onClose}
      footHint={t('shortcuts.macHint')}
      actions={
        <button type="button" className="qv-btn qv-btn--primary" onClick={onClose}>
          {t('common.close')}
        </button>
      }
    >
      {shortcutGroups(t, editor.commands).map((group) => (
        <section key={group.heading} className="qv-shortcuts__group">
          <h3 className="qv-shortcuts__group-title">{group.heading}</h3>
          <ul className="qv-shortcuts__list">
            {group.rows.map((row) => (
              <li key={row.keys.join('+') + row.label} className="qv-shortcuts__row">
                <span className="qv-shortcuts__keys">
                  <span className="qv-shortcuts__chord">
                    {row.keys.map((key, i) => (
                      <Fragment key={key + i}>
                        {i > 0 && <span className="qv-shortcuts__plus">+</span>}
                        <kbd className="qv-kbd">{key}</kbd>
                      </Fragment>
                    ))}
                  </span>
                </span>
                <span className="qv-shortcuts__label">
                  {row.label}
                  {row.hint && <span className="qv-shortcuts__hint"> · {row.hint}</span>}
                </span>
              </li>
            ))}
          </ul>
        </section>
      ))}
    </ModalDialog>
  );
}
