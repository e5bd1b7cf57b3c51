export type * from './types';
export { randomId, newNodeId, newDocId, newSnapshotId, newAiNodeId } from './ids';
export { createNode, createDocument, APP_VERSION, type NodeFields } from './document';
export { serializeDocument, parseDocument } from './documentJson';
export {
  HISTORY_LIMIT,
  TEXT_MERGE_WINDOW_MS,
  recordChange,
  pushHistory,
  canMergeEntries,
  mergeEntries,
  emptyHistory,
  type EditHistory,
  type EditKind,
  type HistoryEntry,
  type Patch,
} from './history';
export { nodeOf, hasNode, childrenOf, isRootNode, collectSubtree, selfAndAncestors } from './tree';
export type { TabInfo, CachedTab, DocData, DocActions, DocState } from './storeTypes';
export { createDocStore, useDocStore, type DocStore } from './store';
export { generateSample, sampleWords } from './sample';
export { addChildNode } from './documentBuilder';
export { IMAGE_MIN_WIDTH, IMAGE_MAX_WIDTH } from './actions/decorations';
