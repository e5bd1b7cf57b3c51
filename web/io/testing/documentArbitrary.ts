import fc from 'fast-check';
import type { MapDocument, MapNode } from '../../model/types';

export interface TopicParts {
  text: fc.Arbitrary<string>;
  note: fc.Arbitrary<string>;
  icon?: fc.Arbitrary<string>;
  task?: boolean;
}

/** Random trees with floating topics, built from the given parts; ids are n0, n1 ... with n0 the main root. */
export function documentArbitrary(parts: TopicParts, maxTopics = 30): fc.Arbitrary<MapDocument> {
  const topic = fc.record({
    parent: fc.nat(),
    floating: fc.integer({ min: 0, max: 9 }).map((n) => n === 0),
    text: parts.text,
    note: fc.option(parts.note, { nil: undefined }),
    icon: parts.icon ? fc.option(parts.icon, { nil: undefined }) : fc.constant(undefined),
    done: parts.task ? fc.option(fc.boolean(), { nil: undefined }) : fc.constant(undefined),
    collapsed: fc.boolean(),
  });
  return fc.array(topic, { minLength: 1, maxLength: maxTopics }).map((specs) => {
    const nodes: Record<string, MapNode> = {};
    specs.forEach((spec, i) => {
      const parentId = i === 0 || spec.floating ? null : `n${spec.parent % i}`;
      const node: MapNode = {
        id: `n${i}`,
        parentId,
        text: spec.text,
        children: [],
        meta: { createdAt: 0, updatedAt: 0 },
      };
      if (spec.note !== undefined) node.note = spec.note;
      if (spec.icon !== undefined) node.icon = spec.icon;
      if (spec.done !== undefined) node.task = { done: spec.done };
      if (spec.collapsed) node.collapsed = true;
      nodes[node.id] = node;
      if (parentId) nodes[parentId].children.push(node.id);
    });
    return {
      version: 1,
      id: 'doc_arbitrary',
      title: specs[0].text,
      rootId: 'n0',
      nodes,
      connectors: [],
      layout: { mode: 'map' },
      theme: { preset: 'light' },
      meta: { createdAt: 0, updatedAt: 0, appVersion: '0.1.0' },
    };
  });
}
