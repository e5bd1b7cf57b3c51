import './App.css';
import { useEffect, useMemo } from 'react';
import { useStore } from 'zustand';
import { AiPopoverContainer, AiSettingsContainer } from '../ai';
import { useAiStaggerListener } from '../canvas/animation/useAiStaggerListener';
import { CanvasView } from '../canvas/CanvasView';
import { useEditor, useUi } from '../canvas/editor/EditorContext';
import { applyPaletteVars } from '../canvas/palette/applyPaletteVars';
import { watchSearch } from '../canvas/topics/searchHits';
import { useI18n } from '../i18n';
import { getPalette } from '../layout';
import { autosaveLinkFor, pageCrashCopyNotice, useAutosave } from '../storage/autosave';
import { SettingsContainer } from '../storage/preferences/SettingsContainer';
import { useSettings } from '../storage/preferences';
import { recentFiles } from '../storage/recent';
import { HistoryContainer } from '../storage/snapshots/HistoryContainer';
import { InspectorContainer } from '../panels/inspector/InspectorContainer';
import { LinkContainer } from '../panels/link/LinkContainer';
import { NoteContainer } from '../panels/note/NoteContainer';
import { OutlineContainer } from '../panels/outline/OutlineContainer';
import { PaletteContainer } from '../panels/palette/PaletteContainer';
import { SearchContainer } from '../panels/search/SearchContainer';
import { beginExport, pageExportProgress } from './flows/exportProgress';
import { guardUnsavedTabs } from './flows/unsavedTabsGuard';
import { useImagePaste } from './flows/useImagePaste';
import { CrashCopyNotice } from './frame/CrashCopyNotice';
import { ExportProgressSign } from './frame/ExportProgressSign';
import { ShortcutsModal } from './frame/ShortcutsModal';
import { StatusBar } from './frame/StatusBar';
import { TabBar } from './frame/TabBar';
import { TopBar } from './frame/TopBar';
import { useAppKeyHandler } from './keyboard/useAppKeyHandler';
import { useAppliedTheme } from './theme/useThemePreference';

/** The application root: it places the bars, the canvas, the panels and the dialogs, and runs the start-up. */
export function App() {
  useI18n(); // every view follows the interface language
  const editor = useEditor();
  const paletteId = useStore(editor.store, (s) => s.doc.theme?.palette);
  const palette = useMemo(() => getPalette(paletteId), [paletteId]);
  const themePref = useStore(editor.theme, (s) => s.pref);
  const outlineOpen = useUi((s) => s.outlineOpen);
  const inspectorOpen = useUi((s) => s.inspectorOpen);

  // Start-up, after the children's own first effects, in this order.
  // 1. Preferences: the node font size and the recent-files limit are applied here.
  const preferences = useSettings();
  // 2-3. Autosave: the recovery prompt, then the store watch, its timer and its hide and unload listeners.
  const clearAutosave = useAutosave({
    store: editor.store,
    intervalMs: preferences.settings.autosaveIntervalMs,
    onRecover: (doc) => editor.store.getState().loadDoc(doc),
  });
  useEffect(() => autosaveLinkFor(editor.store).bind(clearAutosave), [editor, clearAutosave]);
  // 4. The palette's colour variables.
  useEffect(() => applyPaletteVars(palette), [palette]);
  // 5. The gestures are bound from the drawing that knows the viewport element (in the canvas view).
  // 6. The theme, following the system colour scheme while the preference is "system".
  useAppliedTheme(themePref);
  // 7. Fit at start; the canvas fits each newly active document itself. Never after edits or the settle.
  useEffect(() => editor.view.fitAll(), [editor]);
  // 8. The search index and the current hit follow the document and the view.
  useEffect(() => watchSearch(editor), [editor]);
  // 9. The window listener of "qv-ai-stagger".
  useAiStaggerListener(editor.canvas.stagger);
  // 10. The key table.
  useAppKeyHandler(editor);
  // 11. The image paste handler.
  useImagePaste(editor);
  // 12. Closing the window or leaving the page asks first while a tab holds unsaved changes.
  useEffect(() => guardUnsavedTabs(editor.store), [editor]);
  // Pending leave animations and the size flush end with the root.
  useEffect(() => () => editor.canvas.dispose(), [editor]);

  return (
    <div className="qv-app">
      <TopBar recent={recentFiles} />
      <TabBar />
      <div className="qv-body">
        {/* The outline panel takes this column while it is open. */}
        {outlineOpen && <OutlineContainer />}
        <CanvasView />
        {/* The node inspector takes this column while it is open. */}
        {inspectorOpen && <InspectorContainer />}
      </div>
      <StatusBar />
      <ExportProgressSign progress={pageExportProgress} />
      <CrashCopyNotice notice={pageCrashCopyNotice} />
      <SearchContainer />
      <NoteContainer />
      <LinkContainer />
      <ShortcutsModal />
      <HistoryContainer onWork={(kind) => beginExport(pageExportProgress, kind)} />
      <SettingsContainer preferences={preferences} />
      <AiSettingsContainer />
      <AiPopoverContainer />
      <PaletteContainer />
    </div>
  );
}
