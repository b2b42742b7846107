import { StartPage } from "@/web/site/StartPage";

export default function HomePage() {
  return <StartPage />;
}
