import { useStore } from 'zustand';
import { useEditor, useUi } from '../../canvas/editor/EditorContext';
import { searchHitsFor } from '../../canvas/topics/searchHits';
import { SearchBar } from './SearchBar';

/** The search bar; the index and the revealing of the current hit are kept by the search watch. */
export function SearchContainer() {
  const editor = useEditor();
  const open = useUi((s) => s.searchOpen);
  const query = useUi((s) => s.searchQuery);
  const currentIndex = useUi((s) => s.searchIndex);
  const doc = useStore(editor.store, (s) => s.doc);
  const totalHits = searchHitsFor(doc, query).length;
  const ui = editor.ui.getState();
  return (
    <SearchBar
      open={open}
      query={query}
      totalHits={totalHits}
      currentIndex={currentIndex}
      onQueryChange={ui.setSearchQuery}
      onNext={() => ui.searchNext(totalHits)}
      onPrev={() => ui.searchPrev(totalHits)}
      onClose={ui.closeSearch}
    />
  );
}
