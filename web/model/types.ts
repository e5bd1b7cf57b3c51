// Records of a mind map, in memory and in its JSON file form.

export interface NodeStyle {
  paletteIndex?: number;
  fill?: string;
}

export interface NodeImage {
  src: string;
  naturalWidth: number;
  naturalHeight: number;
  displayWidth?: number;
}

export type TaskPriority = 1 | 2 | 3;

export interface NodeTask {
  done: boolean;
  priority?: TaskPriority;
}

export interface Point {
  x: number;
  y: number;
}

export type Side = 'left' | 'right';

export interface NodeMeta {
  createdAt: number;
  updatedAt: number;
}

export interface MapNode {
  id: string;
  parentId: string | null;
  text: string;
  children: string[];
  style?: NodeStyle;
  icon?: string;
  note?: string;
  image?: NodeImage;
  task?: NodeTask;
  collapsed?: boolean;
  manualPosition?: Point;
  side?: Side;
  meta: NodeMeta;
}

export interface DocumentMeta {
  createdAt: number;
  updatedAt: number;
  appVersion: string;
}

export interface DocumentTheme {
  preset: 'light';
  palette?: string;
}

/**
 * `nodes` keeps insertion order, which decides the order of floating topics.
 * Integer-like ids from hand-made files are reordered by JS objects; that is accepted.
 */
export interface MapDocument {
  version: 1;
  id: string;
  title: string;
  rootId: string;
  nodes: Record<string, MapNode>;
  connectors: unknown[];
  layout: { mode: 'map' };
  theme: DocumentTheme;
  meta: DocumentMeta;
}
