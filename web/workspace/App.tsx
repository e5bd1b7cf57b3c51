import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { PointerEvent as ReactPointerEvent } from 'react';
import { MemoConnectorLayer } from '../canvas/connectors/ConnectorLayer';
import { inlinePlainText } from '../canvas/markup';
import { MemoNodeLayer } from '../canvas/node/NodeLayer';
import { MemoPerfHud } from '../canvas/perf/PerfHud';
import { canvasTransform } from '../canvas/viewport/viewport';
import { usePanZoomGestures } from '../canvas/viewport/usePanZoomGestures';
import { useViewport } from '../canvas/viewport/useViewport';
import { useI18n } from '../i18n';
import { applyPaletteVars, computeLayout, getPalette } from '../layout';
import { useDocStore } from '../model';
import { searchHits as findSearchHits, visibleNodeIds as findVisibleNodeIds } from './app/shownTopics';
import { useViewOperations } from './app/useViewOperations';
import { ShortcutsModal } from './frame/ShortcutsModal';
import { StatusBar } from './frame/StatusBar';
import { TabBar } from './frame/TabBar';
import { TopBar } from './frame/TopBar';
import { useDocumentFlows, useImagePaste } from './flows/useDocumentFlows';
import { useRenderedNodeIds } from './interaction/cullingMemo';
import { useCanvasDrag, type DragStore } from './interaction/useCanvasDrag';
import { useElementSize } from './interaction/useElementSize';
import { useMeasurementBatching } from './interaction/useMeasurementBatching';
import {
  useAiStaggerListener,
  useTopicAnimations,
  type AnimationStore,
} from './interaction/useTopicAnimations';
import type { KeyPanel } from './keyboard/appKeyCommands';
import { useAppKeyboard } from './keyboard/useAppKeyboard';
import { useAppliedTheme, useThemePreference } from './theme/useThemePreference';

const PRIMARY_BUTTON = 0;

/** The animations act on the store as it is when their timers fire. */
const ANIMATION_STORE: AnimationStore = {
  getDoc: () => useDocStore.getState().doc,
  getSelectedIds: () => [...useDocStore.getState().selectedIds],
  selectMany: (ids) => useDocStore.getState().selectMany(ids),
  remove: () => useDocStore.getState().remove(),
  toggleCollapse: (id) => useDocStore.getState().toggleCollapse(id),
};

export function App() {
  useI18n(); // every view follows the interface language
  const doc = useDocStore((s) => s.doc);
  const selectedIds = useDocStore((s) => s.selectedIds);
  const editingId = useDocStore((s) => s.editingId);

  const [outlineOpen] = useState(true);
  const [inspectorOpen] = useState(false);
  const [shortcutsOpen, setShortcutsOpen] = useState(false);
  const [searchOpen, setSearchOpen] = useState(false);
  const [commandPaletteOpen, setCommandPaletteOpen] = useState(false);
  const [, setHistoryOpen] = useState(false);
  const [, setAiSettingsOpen] = useState(false);
  const [, setAiPopoverOpen] = useState(false);
  const [searchQuery] = useState('');
  const [searchIndex, setSearchIndex] = useState(0);
  const [, setNoteNodeId] = useState<string | null>(null);
  const animations = useTopicAnimations(ANIMATION_STORE);
  const { leavingIds, enterDelays, toggleCollapseAnimated } = animations;
  const { measuredSizes, batchMeasurement } = useMeasurementBatching();
  const themePreference = useThemePreference();
  const { state: view, fitTo, setViewport, zoomAt, panBy } = useViewport();

  // The element is kept in state too: the gestures bind once a drawing has made it known.
  const viewportRef = useRef<HTMLDivElement | null>(null);
  const [viewportEl, setViewportEl] = useState<HTMLDivElement | null>(null);
  const attachViewport = useCallback((el: HTMLDivElement | null) => {
    viewportRef.current = el;
    setViewportEl(el);
  }, []);

  const primaryId = useMemo(() => {
    let last: string | null = null;
    for (const id of selectedIds) last = id;
    return last;
  }, [selectedIds]);
  const palette = useMemo(() => getPalette(doc.theme?.palette), [doc.theme?.palette]);
  const layout = useMemo(() => computeLayout(doc, measuredSizes), [doc, measuredSizes]);
  const visibleNodeIds = useMemo(() => findVisibleNodeIds(doc, leavingIds), [doc, leavingIds]);
  const visibleSet = useMemo(() => new Set(visibleNodeIds), [visibleNodeIds]);
  const searchHits = useMemo(() => findSearchHits(doc, searchQuery), [doc, searchQuery]);
  const hitSet = useMemo(() => new Set(searchHits), [searchHits]);
  // An index past the hits (or with none) returns to the first.
  if (searchIndex !== 0 && searchIndex >= searchHits.length) setSearchIndex(0);
  const currentHitId = searchHits[searchIndex] ?? null;
  const viewportSize = useElementSize(viewportEl);
  const renderedNodeIds = useRenderedNodeIds({
    shownIds: visibleNodeIds,
    layout,
    view,
    viewportWidth: viewportSize.width,
    viewportHeight: viewportSize.height,
    editingId,
  });

  const viewOps = useViewOperations(viewportRef, { fitTo, setViewport }, layout, view, visibleSet);
  const { fitAll, ensureNodeVisible } = viewOps;

  // A new topic is brought into view once the layout has placed it.
  const pendingRevealId = useRef<string | null>(null);
  const [revealRequest, setRevealRequest] = useState(0);
  /** Also for the keys that add topics (Tab, Shift+Tab, Enter). */
  const requestReveal = useCallback((id: string) => {
    pendingRevealId.current = id;
    setRevealRequest((n) => n + 1);
  }, []);
  const onAddChild = useCallback(
    (id: string) => {
      const newId = useDocStore.getState().addChild(id);
      if (newId) requestReveal(newId);
    },
    [requestReveal],
  );
  const onOpenNote = useCallback((id: string) => setNoteNodeId(id), []);

  const { isPanning } = usePanZoomGestures(viewportEl, zoomAt, panBy);

  const dragStore: DragStore = {
    getRootId: () => useDocStore.getState().doc.rootId,
    getNodes: () => useDocStore.getState().doc.nodes,
    getPosition: (id) => layout.positions.get(id),
    getScale: () => view.scale,
    moveNode: (id, parentId, index) => useDocStore.getState().moveNode(id, parentId, index),
    setManualPosition: (id, position) => useDocStore.getState().setManualPosition(id, position),
  };
  const { dragState, startNodeDrag } = useCanvasDrag(dragStore);
  const flows = useDocumentFlows();

  // Start-up, after the children's own first effects, in this order.
  // 1. Preferences: the node font size and the recent-files limit are applied here.
  // 2-3. Autosave: the recovery prompt, then the store watch, its timer and its hide and unload listeners.
  // 4. The palette's colour variables.
  useEffect(() => applyPaletteVars(palette), [palette]);
  // 5. The gestures are bound from the drawing that knows the viewport element (above).
  // 6. The theme, following the system colour scheme while the preference is "system".
  useAppliedTheme(themePreference.pref);
  // 7. Fit at start and whenever the active document changes; never after edits or the settle.
  const lastFittedDocId = useRef<string | null>(null);
  useEffect(() => {
    if (lastFittedDocId.current === doc.id) return;
    lastFittedDocId.current = doc.id;
    fitAll();
  }, [doc.id, layout, fitAll]);
  // 8. Search index, pending reveal and the current hit.
  useEffect(() => {
    const id = pendingRevealId.current;
    if (!id || !layout.positions.has(id)) return;
    pendingRevealId.current = null;
    ensureNodeVisible(id);
  }, [revealRequest, layout, ensureNodeVisible]);
  useEffect(() => {
    if (searchOpen && currentHitId && layout.positions.has(currentHitId)) ensureNodeVisible(currentHitId);
  }, [searchOpen, currentHitId, layout, view, ensureNodeVisible]);
  // 9. The window listener of "qv-ai-stagger".
  useAiStaggerListener(animations.stagger);
  // 10. The key handler, reading the values of the latest drawing.
  const setPanel: Record<KeyPanel, (update: (open: boolean) => boolean) => void> = {
    commandPalette: setCommandPaletteOpen,
    search: setSearchOpen,
    shortcuts: setShortcutsOpen,
    history: setHistoryOpen,
    aiSettings: setAiSettingsOpen,
  };
  useAppKeyboard(
    {
      rootId: doc.rootId,
      primaryId,
      primaryExists: primaryId !== null && Object.hasOwn(doc.nodes, primaryId),
      selectedCount: selectedIds.size,
      commandPaletteOpen,
      viewportWidth: viewportSize.width,
      viewportHeight: viewportSize.height,
      layout,
      visibleNodeIds,
    },
    {
      store: () => useDocStore.getState(),
      flows,
      togglePanel: (panel) => setPanel[panel]((open) => !open),
      closeCommandPalette: () => setCommandPaletteOpen(false),
      openAiPopover: () => setAiPopoverOpen(true),
      openNote: (id) => setNoteNodeId(id),
      fitAll,
      zoomAt,
      centerOnNode: viewOps.centerOnNode,
      reveal: requestReveal,
      deleteWithAnimation: animations.deleteWithAnimation,
      toggleCollapseAnimated,
    },
  );
  // 11. The image paste handler.
  useImagePaste(flows);

  const onViewportPointerDown = (e: ReactPointerEvent<HTMLDivElement>) => {
    if (e.button !== PRIMARY_BUTTON) return;
    if (e.target instanceof Element && e.target.closest('.qv-node')) return;
    useDocStore.getState().select(null);
  };

  const primaryNode = primaryId && Object.hasOwn(doc.nodes, primaryId) ? doc.nodes[primaryId] : undefined;
  const presentSelected = [...selectedIds].filter((id) => Object.hasOwn(doc.nodes, id)).length;

  return (
    <div className="qv-app">
      {/* The top bar and the tab bar take these rows. */}
      <TopBar
        onNew={flows.newDocumentTab}
        onOpenFromDisk={flows.openDocumentFromDisk}
        onOpenRecent={flows.openRecentDocument}
        onImport={flows.importDocument}
        onSave={flows.saveDocument}
        onFit={fitAll}
        onToggleTheme={themePreference.toggle}
        onToggleOutline={() => {}}
        onToggleInspector={() => {}}
        onCmdPalette={() => {}}
        onOpenSettings={() => {}}
        onOpenHistory={() => {}}
        onOpenAiSettings={() => {}}
        onLoadSample={flows.loadSample}
        onLoadStress={flows.loadStress}
        outlineOpen={outlineOpen}
        inspectorOpen={inspectorOpen}
      />
      <TabBar onNew={flows.newDocumentTab} onCloseTab={flows.closeTab} />
      <div className="qv-body">
        {/* The outline panel takes this column while it is open. */}
        {outlineOpen && <aside className="qv-outline" />}
        <div
          ref={attachViewport}
          className={isPanning ? 'qv-viewport is-panning' : 'qv-viewport'}
          onPointerDown={onViewportPointerDown}
        >
          <div className="qv-canvas" style={{ transform: canvasTransform(view) }}>
            <MemoConnectorLayer doc={doc} layout={layout} />
            <MemoNodeLayer
              ids={renderedNodeIds}
              nodes={doc.nodes}
              positions={layout.positions}
              selectedIds={selectedIds}
              editingId={editingId}
              dragOverId={dragState?.overId ?? null}
              draggingId={dragState?.nodeId ?? null}
              leavingIds={leavingIds}
              enterDelays={enterDelays}
              hitSet={hitSet}
              currentHitId={currentHitId}
              palette={palette}
              onMeasured={batchMeasurement}
              onPointerDownNode={startNodeDrag}
              onAddChild={onAddChild}
              onOpenNote={onOpenNote}
              onToggleCollapse={toggleCollapseAnimated}
            />
          </div>
          <MemoPerfHud nodeCount={visibleNodeIds.length} scale={view.scale} />
        </div>
        {/* The node inspector takes this column while it is open. */}
        {inspectorOpen && <aside className="qv-inspector" />}
      </div>
      <StatusBar
        nodeCount={visibleNodeIds.length}
        renderedCount={renderedNodeIds.length}
        scale={view.scale}
        selectedText={primaryNode ? inlinePlainText(primaryNode.text) : null}
        selectedCount={presentSelected}
        onOpenShortcuts={() => setShortcutsOpen(true)}
      />
      {/* Search bar, note popover, link editor, then: */}
      <ShortcutsModal open={shortcutsOpen} onClose={() => setShortcutsOpen(false)} />
      {/* History, settings, AI settings, AI popover and command palette follow in this order. */}
    </div>
  );
}
