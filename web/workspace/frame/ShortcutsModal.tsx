import './ShortcutsModal.css';
import { Fragment, useCallback, useEffect } from 'react';
import { useEditor, useUi } from '../../canvas/editor/EditorContext';
import { useI18n } from '../../i18n';
import { shortcutGroups } from './shortcutGroups';

/** Always in the tree; it draws itself while the interface state has it open. */
export function ShortcutsModal() {
  const { t } = useI18n();
  const editor = useEditor();
  const open = useUi((s) => s.shortcutsOpen);
  const onClose = useCallback(() => editor.ui.getState().close('shortcuts'), [editor]);

  useEffect(() => {
    if (!open) return;
    // Captured before every other key handler, so Escape closes the help and does nothing else.
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      event.stopImmediatePropagation();
      onClose();
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, [open, onClose]);

  if (!open) return null;
  const title = t('shortcuts.title');
  return (
    <div className="qv-modal-backdrop" onClick={onClose}>
      <div
        className="qv-modal qv-shortcuts"
        role="dialog"
        aria-modal="true"
        aria-label={title}
        onClick={(event) => event.stopPropagation()}
      >
        <header className="qv-shortcuts__header">
          <h2 className="qv-shortcuts__title">{title}</h2>
          <button type="button" className="qv-modal__close" aria-label={t('common.close')} onClick={onClose}>
            ✕
          </button>
        </header>
        <div className="qv-shortcuts__body">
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
        </div>
        <footer className="qv-shortcuts__footer">
          <span className="qv-shortcuts__foot-hint">{t('shortcuts.macHint')}</span>
          <button type="button" className="qv-btn qv-btn--primary" onClick={onClose}>
            {t('common.close')}
          </button>
        </footer>
      </div>
    </div>
  );
}
