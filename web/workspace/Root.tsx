import { App } from './App';

/** The mounted component: the application root and nothing else. */
export function Root() {
  return <App />;
}
