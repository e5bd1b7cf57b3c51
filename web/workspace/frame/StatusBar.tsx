import './StatusBar.css';
import { useStore } from 'zustand';
import { runCommand } from '../../canvas/editor/command';
import type { CanvasState } from '../../canvas/editor/canvasStore';
import { useEditor } from '../../canvas/editor/EditorContext';
import { primaryTopicOf } from '../../canvas/editor/selection';
import { inlinePlainText } from '../../canvas/markup';
import { useRestingCanvasValue } from '../../canvas/perf/useRestingCanvasValue';
import { useShownIds } from '../../canvas/topics/useTopics';
import { useI18n } from '../../i18n';
import { statusBarText } from './statusBarText';

// The bar lies outside the map, so what a pan or zoom changes in it shows once the view rests.
const selectScale = (s: CanvasState) => s.viewport.scale;
const selectRenderedCount = (s: CanvasState) => s.drawnIds.length;

export function StatusBar() {
  const { t } = useI18n();
  const editor = useEditor();
  const nodeCount = useShownIds().length;
  const renderedCount = useRestingCanvasValue(selectRenderedCount);
  const scale = useRestingCanvasValue(selectScale);
  const selectedText = useStore(editor.store, (s) => {
    const id = primaryTopicOf(s);
    return id === null ? null : inlinePlainText(s.doc.nodes[id].text);
  });
  // Only ids present in the document count.
  const selectedCount = useStore(editor.store, (s) => {
    let n = 0;
    for (const id of s.selectedIds) if (Object.hasOwn(s.doc.nodes, id)) n += 1;
    return n;
  });
  const text = statusBarText({ nodeCount, renderedCount, scale, selectedText, selectedCount }, t);
  return (
    <footer className="qv-statusbar">
      <span>{text.nodes}</span>
      <span>{text.rendered}</span>
      <span>{text.zoom}</span>
      {text.selected !== null && <span>{text.selected}</span>}
      <span style={{ marginLeft: 'auto', color: 'var(--fg-tertiary)' }}>{t('status.keyHint')}</span>
      {text.quoted !== null && <span>{text.quoted}</span>}
      <button
        type="button"
        className="qv-statusbar__help"
        style={{ marginLeft: 0 }}
        title={t('shortcuts.title')}
        aria-label={t('status.shortcuts')}
        onClick={() => runCommand(editor, 'shortcuts')}
      >
        ?
      </button>
    </footer>
  );
}
